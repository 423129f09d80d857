"""The two miners' C++ calls; use the package's functions and classes instead."""

from typing import Any, Callable, Dict, Optional

import numpy as np

ProgressCallback = Callable[[int, int, int], None]

def mine_reg_clusters(
    values: np.ndarray,
    regthreshold: float,
    min_genes: int,
    min_conditions: int,
    epsilon: float,
    threads: int,
    progress: Optional[ProgressCallback] = ...,
) -> Dict[str, Any]:
    """Mines the reg-clusters of a C-ordered float64 matrix, genes by conditions."""

def mine_rule_groups(
    datafile: str,
    class_label: int,
    support: int,
    p_trans: int,
    n_trans: int,
    num_items: int,
    k: int,
    rule_file: str,
    status_file: str,
    progress: Optional[ProgressCallback] = ...,
) -> Dict[str, Any]:
    """Mines the top-k covering rule groups of a transaction file into the two files."""
