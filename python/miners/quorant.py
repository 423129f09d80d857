"""Top-k covering rule groups of a labelled transaction table."""

from __future__ import annotations

import numbers
import os
import re
import tempfile
from dataclasses import dataclass
from typing import Any, List, Optional, Sequence, Tuple, Union

import numpy as np

from miners import _engines
from miners._calls import log_lines, progress_bar, raise_rejected, whole_number

_SEPARATORS = re.compile(r"[,\s]+")


@dataclass(frozen=True)
class Transactions:
    """A labelled transaction table: the items of each row and its class label.

    Items are whole numbers from 1; rows are numbered from 0 in order. ``path`` is the
    file it was read from, if any.
    """

    rows: List[np.ndarray]
    labels: np.ndarray
    path: Optional[str] = None

    @property
    def num_items(self) -> int:
        """One more than the largest item (the engine's NUMITEMS)."""
        return 1 + max((int(row.max()) for row in self.rows if row.size), default=0)


@dataclass(frozen=True)
class RuleGroup:
    """A rule group: the items of its antecedent, the class it predicts, its confidence,
    its support (rows of that class holding the items) and the rows the engine lists for
    it (the rows of the class it met holding the items, then the rows holding every
    frequent item; empty for the single rule of a run without search)."""

    items: Tuple[int, ...]
    class_label: Any
    confidence: float
    support: int
    rows: Tuple[int, ...]


class RuleGroups(list):
    """The rule groups of one call, in the engine's order, with its printed lines in ``log``."""

    log: str = ""

    def to_frame(self, items: Any = None) -> Any:
        """One row per rule group. Given an items table (:func:`read_items`), a column
        ``genes`` names each item as "gene (low, high]"."""
        import pandas as pd

        frame = pd.DataFrame(
            {
                "items": [list(group.items) for group in self],
                "class_label": [group.class_label for group in self],
                "confidence": [group.confidence for group in self],
                "support": [group.support for group in self],
                "rows": [list(group.rows) for group in self],
            }
        )
        if items is not None:
            table = items.set_index("item") if "item" in items.columns else items
            names = {
                item: f"{row['gene']} ({row['low']}, {row['high']}]"
                for item, row in table.iterrows()
            }
            frame.insert(1, "genes", [[names.get(i, str(i)) for i in g.items] for g in self])
        return frame


def _data_lines(path: Union[str, os.PathLike]) -> List[str]:
    """The lines after the header (up to the first line that starts with "@data")."""
    with open(path, encoding="utf-8") as text:
        for line in text:
            if line.startswith("@data"):
                return text.read().splitlines()
    raise ValueError(f"{os.fspath(path)}: no line beginning with \"@data\"")


def read_transactions(path: Union[str, os.PathLike]) -> Transactions:
    """Reads a labelled transaction file: a header up to "@data", then per line the items
    and, last, the class label. Lines without tokens are skipped. Raises OSError when the
    file cannot be read and ValueError naming the line that is not a transaction."""
    rows, labels = [], []
    for number, line in enumerate(_data_lines(path), start=1):
        tokens = [token for token in _SEPARATORS.split(line) if token]
        if not tokens:
            continue
        try:
            values = [int(token) for token in tokens]
        except ValueError:
            raise ValueError(
                f"{os.fspath(path)}: data line {number}: items and label must be whole numbers"
            ) from None
        rows.append(np.unique([item for item in values[:-1] if item != 0]).astype(np.int64))
        labels.append(values[-1])
    if not rows:
        raise ValueError(f"{os.fspath(path)}: no transaction after \"@data\"")
    return Transactions(rows, np.asarray(labels), os.fspath(path))


def read_items(path: Union[str, os.PathLike]) -> Any:
    """Reads an items table (tab-separated: item, gene, interval, low, high) as a
    DataFrame; the interval of an item is low < value <= high."""
    import pandas as pd

    table = pd.read_csv(path, sep="\t")
    missing = {"item", "gene", "low", "high"} - set(table.columns)
    if missing:
        raise ValueError(f"{os.fspath(path)}: no column {', '.join(sorted(missing))}")
    return table


def _transactions_of(data: Any) -> Transactions:
    """A Transactions, or (X_items, y): a 0/1 matrix of rows x items (column j is item
    j + 1) or a sequence of item collections, and one label per row."""
    if isinstance(data, Transactions):
        return data
    if not (isinstance(data, tuple) and len(data) == 2):
        raise ValueError("data must be Transactions or a pair (X_items, y)")
    X_items, y = data
    labels = np.asarray(y)
    if labels.ndim != 1:
        raise ValueError(f"y must be 1-D, got shape {labels.shape}")
    if isinstance(X_items, np.ndarray) or hasattr(X_items, "columns"):
        matrix = np.asarray(X_items)
        if matrix.ndim != 2:
            raise ValueError(f"X_items must be 2-D (rows x items), got shape {matrix.shape}")
        if not np.isin(matrix, (0, 1)).all():
            raise ValueError("X_items must hold only 0 and 1 (or False and True)")
        rows = [np.flatnonzero(row) + 1 for row in matrix]
    else:
        rows = [np.unique(np.asarray(list(row), dtype=np.int64)) for row in X_items]
        if any(row.size and row[0] < 1 for row in rows):
            raise ValueError("X_items: items must be whole numbers from 1")
    if len(rows) != len(labels):
        raise ValueError(f"X_items has {len(rows)} rows but y has {len(labels)} labels")
    return Transactions(rows, labels)


_INT32 = np.iinfo(np.int32)


def _engine_table(table: Transactions, is_class: np.ndarray, class_label: Any) -> tuple:
    """The table as the engine takes it from memory: every row's items one after another
    (int32), where each row starts (int64, one entry more than rows), each row's label
    (int32), and the engine's class label: class_label itself when it is a whole number
    the engine holds (the rule file names it), else 1 and the other rows 0."""
    if isinstance(class_label, numbers.Integral) and _INT32.min < class_label <= _INT32.max:
        engine_label = int(class_label)
    else:
        engine_label = 1
    row_starts = np.zeros(len(table.rows) + 1, dtype=np.int64)
    np.cumsum([row.size for row in table.rows], out=row_starts[1:])
    items = np.empty(row_starts[-1], dtype=np.int32)
    for row, start in zip(table.rows, row_starts):
        items[start : start + row.size] = row
    labels = np.where(is_class, engine_label, engine_label - 1).astype(np.int32)
    return items, row_starts, labels, engine_label


def _parse_rules(text: str, class_label: Any) -> List[RuleGroup]:
    """Rule groups of a rule file: a line "items : class confidence support" and, unless
    it is the single rule of a run without search, the line of its rows."""
    lines = text.splitlines()
    groups, i = [], 0
    while i < len(lines):
        head, _, tail = lines[i].partition(":")
        i += 1
        rows: Tuple[int, ...] = ()
        if i < len(lines) and ":" not in lines[i]:
            rows = tuple(int(t) for t in lines[i].split())
            i += 1
        _, confidence, support = tail.split()
        items = tuple(int(t) for t in head.split())
        groups.append(RuleGroup(items, class_label, float(confidence), int(support), rows))
    return groups


def mine_rule_groups(
    data: Union[Transactions, Tuple[Any, Sequence[Any]]],
    class_label: Any,
    support: int,
    k: int,
    *,
    progress: bool = False,
) -> RuleGroups:
    """Mines the top-k covering rule groups of every row of class ``class_label``.

    Parameters
    ----------
    data : Transactions or (X_items, y)
        A table from :func:`read_transactions`, or a 0/1 matrix of rows x items (column j
        is item j + 1; a DataFrame works too) or a sequence of item collections, with the
        class label of each row.
    class_label :
        The class whose rows the groups cover; the other rows count against them.
    support : int
        The least number of rows of that class a group holds (1 .. its rows).
    k : int
        Rule groups kept per row (at least 1).
    progress : bool
        Show a tqdm bar while the search runs longer than two seconds.

    Returns the rule groups (:class:`RuleGroups`, a list) with the engine's lines in
    ``log``. Raises ValueError for wrong input (a class label not in the labels, a single
    class, support or k out of range), MiningError when the engine rejects the call.
    """
    table = _transactions_of(data)
    is_class = table.labels == class_label
    p_trans = int(np.count_nonzero(is_class))
    if p_trans == 0:
        raise ValueError(f"class_label {class_label!r} is not among the labels")
    if p_trans == len(table.labels):
        raise ValueError(f"every row is of class {class_label!r}: a single class")
    support = whole_number("support", support, 1)
    if support > p_trans:
        raise ValueError(f"support must be at most {p_trans}, the rows of the class; got {support}")
    k = whole_number("k", k, 1)
    num_items = table.num_items
    if num_items > _INT32.max:
        raise ValueError(f"data: items must be below {_INT32.max}, got {num_items - 1}")
    items, row_starts, labels, engine_label = _engine_table(table, is_class, class_label)
    with tempfile.TemporaryDirectory(prefix="miners-") as folder:
        rule_file, status_file = (os.path.join(folder, name) for name in ("rules.txt", "status.tmp"))
        with progress_bar(progress, "rule groups", "subtree") as advance:
            answer = _engines.mine_rule_groups(
                items, row_starts, labels, engine_label, support, num_items, k,
                rule_file, status_file, advance,
            )
        log_lines("rule groups", answer["log"])
        if not answer["ok"]:
            raise_rejected(answer["error"], answer["log"])
        with open(rule_file, encoding="ascii") as rules:
            groups = RuleGroups(_parse_rules(rules.read(), class_label))
    groups.log = answer["log"]
    return groups
