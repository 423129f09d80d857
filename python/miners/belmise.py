"""Reg-clusters as a scikit-learn bicluster estimator."""

from __future__ import annotations

import os
from functools import cached_property
from typing import Any, List, Optional

import numpy as np
from sklearn.base import BaseEstimator, BiclusterMixin

from miners import _engines
from miners._calls import (
    finite_number,
    log_lines,
    progress_bar,
    raise_rejected,
    whole_number,
)


def _search_threads(n_jobs: Optional[int]) -> int:
    """The engine's thread count: 0 lets it choose (BELMISE_THREADS or the cores)."""
    if n_jobs is None:
        return 0
    n_jobs = int(whole_number("n_jobs", n_jobs, -(os.cpu_count() or 1)))
    if n_jobs == 0:
        raise ValueError("n_jobs must not be 0 (None: the default, -1: every core)")
    return n_jobs if n_jobs > 0 else max(1, (os.cpu_count() or 1) + 1 + n_jobs)


def _numeric_matrix(X: Any) -> np.ndarray:
    """X as a C-ordered float64 array of genes x conditions, or ValueError saying why not."""
    if hasattr(X, "dtypes") and hasattr(X, "columns"):
        for column, dtype in zip(X.columns, X.dtypes):
            if not (np.issubdtype(dtype, np.number) or np.issubdtype(dtype, np.bool_)):
                raise ValueError(f"X: column {column!r} is not numeric ({dtype})")
    try:
        values = np.ascontiguousarray(X, dtype=np.float64)
    except (TypeError, ValueError) as problem:
        raise ValueError(f"X must hold numbers only: {problem}") from None
    if values.ndim != 2:
        raise ValueError(f"X must be a 2-D array of genes x conditions, got shape {values.shape}")
    if values.shape[0] < 1 or values.shape[1] < 1:
        raise ValueError(f"X needs at least one gene and one condition, got shape {values.shape}")
    bad = ~np.isfinite(values)
    if bad.any():
        gene, condition = np.argwhere(bad)[0]
        raise ValueError(
            f"X holds {int(bad.sum())} NaN or infinite cells "
            f"(the first at gene {gene}, condition {condition})"
        )
    return values


def _split(flat: tuple) -> List[np.ndarray]:
    numbers, starts = flat
    return np.split(numbers, starts[1:-1]) if len(starts) > 1 else []


class RegClusterBiclustering(BiclusterMixin, BaseEstimator):
    """Reg-clusters of an expression matrix whose rows are genes and columns conditions.

    A reg-cluster is a chain of conditions along which its p-members rise step by step and
    its n-members fall, every step at least ``threshold`` of the gene's range, with step
    ratios that agree within ``epsilon``. The search is the library's, on the matrix in
    memory: the same clusters in the same order as the command line finds in a file.

    Parameters
    ----------
    threshold : float
        Share of a gene's range each step must rise or fall; greater than 0.
    min_genes : int
        The least number of genes of a cluster (at least 1).
    min_conditions : int
        The least number of conditions of a cluster (at least 1).
    epsilon : float
        How far the step ratios of a cluster's genes may spread (at least 0).
    n_jobs : int or None
        Search threads; None: BELMISE_THREADS or the machine's cores, -1: every core.
        The clusters do not depend on it.
    progress : bool
        Show a tqdm bar while a search runs longer than two seconds.

    Attributes
    ----------
    rows_ : ndarray of bool, shape (n_clusters, n_genes)
        Whether each gene belongs to each cluster (p- or n-member).
    columns_ : ndarray of bool, shape (n_clusters, n_conditions)
        Whether each condition lies on each cluster's chain.
    chains_ : list of ndarray
        Each cluster's conditions in chain order: its p-members rise along it.
    p_members_, n_members_ : list of ndarray
        Each cluster's genes that follow the chain and that run against it.
    truncated_ : bool
        The search stopped at its limit of 60,000 clusters, so only those met first are
        here (the 60,000th is counted, not kept); a larger threshold, min_genes or
        min_conditions finds fewer.
    log_ : str
        The lines the engine printed for the call.
    gene_names_, condition_names_ : ndarray or None
        The DataFrame's index and columns, when X was one.

    Examples
    --------
    >>> model = RegClusterBiclustering(0.2, min_genes=20, min_conditions=4, epsilon=0.5)
    >>> model.fit(matrix)                          # doctest: +SKIP
    >>> model.to_frame().head()                    # doctest: +SKIP
    """

    def __init__(
        self,
        threshold: float = 0.2,
        min_genes: int = 20,
        min_conditions: int = 4,
        epsilon: float = 0.5,
        n_jobs: Optional[int] = None,
        progress: bool = False,
    ) -> None:
        self.threshold = threshold
        self.min_genes = min_genes
        self.min_conditions = min_conditions
        self.epsilon = epsilon
        self.n_jobs = n_jobs
        self.progress = progress

    def _checked_parameters(self) -> tuple:
        threshold = finite_number("threshold", self.threshold)
        if threshold <= 0:
            raise ValueError(f"threshold must be greater than 0, got {self.threshold}")
        epsilon = finite_number("epsilon", self.epsilon)
        if epsilon < 0:
            raise ValueError(f"epsilon must be at least 0, got {self.epsilon}")
        return (
            threshold,
            whole_number("min_genes", self.min_genes, 1),
            whole_number("min_conditions", self.min_conditions, 1),
            epsilon,
            _search_threads(self.n_jobs),
        )

    def fit(self, X: Any, y: None = None) -> "RegClusterBiclustering":
        """Mines the reg-clusters of X (genes x conditions: a 2-D array or a DataFrame).

        Raises ValueError for wrong parameters or a matrix that is not all finite numbers,
        MiningError when the engine rejects the call, and KeyboardInterrupt (after the
        search has stopped) when interrupted.
        """
        threshold, min_genes, min_conditions, epsilon, threads = self._checked_parameters()
        values = _numeric_matrix(X)
        with progress_bar(self.progress, "reg-clusters", "task") as advance:
            answer = _engines.mine_reg_clusters(
                values, threshold, min_genes, min_conditions, epsilon, threads, advance
            )
        log_lines("reg-clusters", answer["log"])
        if answer["count"] < 0:
            raise_rejected(answer["error"], answer["log"])
        self.log_ = answer["log"]
        self.truncated_ = bool(answer["truncated"])
        # Kept flat; the lists of arrays are made when first read.
        self._flat = {name: answer[name] for name in ("chains", "p_members", "n_members")}
        for name in ("chains_", "p_members_", "n_members_"):
            self.__dict__.pop(name, None)
        self.n_features_in_ = values.shape[1]
        self._n_genes = values.shape[0]
        self.gene_names_ = np.asarray(X.index) if hasattr(X, "index") else None
        self.condition_names_ = np.asarray(X.columns) if hasattr(X, "columns") else None
        return self

    @cached_property
    def chains_(self) -> List[np.ndarray]:
        """Each cluster's conditions in chain order."""
        return _split(self._flat["chains"])

    @cached_property
    def p_members_(self) -> List[np.ndarray]:
        """Each cluster's genes that follow its chain."""
        return _split(self._flat["p_members"])

    @cached_property
    def n_members_(self) -> List[np.ndarray]:
        """Each cluster's genes that run against its chain."""
        return _split(self._flat["n_members"])

    @property
    def rows_(self) -> np.ndarray:
        """Clusters x genes: True where the gene is a p- or n-member."""
        return self._indicators(self._n_genes, "p_members", "n_members")

    @property
    def columns_(self) -> np.ndarray:
        """Clusters x conditions: True where the condition is on the chain."""
        return self._indicators(self.n_features_in_, "chains")

    def _indicators(self, width: int, *lists: str) -> np.ndarray:
        """One row of booleans per cluster, True at the numbers its lists hold."""
        clusters = len(self._flat["chains"][1]) - 1
        marks = np.zeros((clusters, width), dtype=bool)
        for name in lists:
            numbers, starts = self._flat[name]
            marks[np.repeat(np.arange(clusters), np.diff(starts)), numbers] = True
        return marks

    def to_frame(self) -> Any:
        """One row per cluster: its chain, p-members and n-members (names when X had them).

        Columns: ``chain``, ``p_members``, ``n_members`` (lists, in the engine's order),
        ``n_genes`` and ``n_conditions``.
        """
        import pandas as pd

        def named(numbers: np.ndarray, names: Optional[np.ndarray]) -> list:
            return list(names[numbers]) if names is not None else numbers.tolist()

        return pd.DataFrame(
            {
                "chain": [named(c, self.condition_names_) for c in self.chains_],
                "p_members": [named(p, self.gene_names_) for p in self.p_members_],
                "n_members": [named(n, self.gene_names_) for n in self.n_members_],
                "n_genes": [len(p) + len(n) for p, n in zip(self.p_members_, self.n_members_)],
                "n_conditions": [len(c) for c in self.chains_],
            }
        )
