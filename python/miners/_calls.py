"""What both miners' calls share: the engine error, the log and the progress bar."""

from __future__ import annotations

import logging
import numbers
from typing import Callable, Iterator, Optional
from contextlib import contextmanager

logger = logging.getLogger("miners")

ProgressCallback = Callable[[int, int, int], None]


class MiningError(RuntimeError):
    """The engine rejected the call; the message is its error line.

    Raised for what only the engine can judge (for example a matrix with more conditions
    than it handles); arguments that Python can check raise :class:`ValueError` first.
    """


def log_lines(engine: str, log: str) -> None:
    """Hands an engine's printed lines to the ``miners`` logger at DEBUG."""
    if log and logger.isEnabledFor(logging.DEBUG):
        logger.debug("%s:\n%s", engine, log.rstrip("\n"))


def raise_rejected(answer_error: str, log: str) -> None:
    """Raises MiningError with the engine's error line (or the log's last line)."""
    message = answer_error.strip() or (log.strip().splitlines() or ["rejected"])[-1]
    raise MiningError(message)


# The largest whole number the engines take (a C int).
LARGEST_WHOLE_NUMBER = 2**31 - 1


def whole_number(name: str, value: object, least: int) -> int:
    """The value as an int when it is a whole number of at least `least` that the engines
    take; else ValueError."""
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise ValueError(f"{name} must be a whole number, got {value!r}")
    if value < least:
        raise ValueError(f"{name} must be at least {least}, got {value}")
    if value > LARGEST_WHOLE_NUMBER:
        raise ValueError(f"{name} must be at most {LARGEST_WHOLE_NUMBER}, got {value}")
    return int(value)


def finite_number(name: str, value: object) -> float:
    """The value as a float when it is a real, finite number; else ValueError."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise ValueError(f"{name} must be a number, got {value!r}")
    number = float(value)
    if number != number or number in (float("inf"), float("-inf")):
        raise ValueError(f"{name} must be finite, got {value}")
    return number


@contextmanager
def progress_bar(show: bool, description: str, unit: str) -> Iterator[Optional[ProgressCallback]]:
    """A callback that moves a tqdm bar (shown once a search has run two seconds), or None."""
    if not show:
        yield None
        return
    from tqdm.auto import tqdm

    bar = tqdm(desc=description, unit=unit, delay=2, leave=False)
    try:

        def advance(done: int, total: int, found: int) -> None:
            if total and bar.total != total:
                bar.total = total
            bar.set_postfix(found=found, refresh=False)
            bar.update(done - bar.n)

        yield advance
    finally:
        bar.close()
