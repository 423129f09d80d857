"""The two miners' C++ calls; use the package's functions and classes instead."""

from typing import Any, Callable, Dict, List, Optional, Tuple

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
    items: np.ndarray,
    row_starts: np.ndarray,
    labels: np.ndarray,
    class_label: int,
    support: int,
    num_items: int,
    k: int,
    rule_file: str,
    status_file: str,
    progress: Optional[ProgressCallback] = ...,
) -> Dict[str, Any]:
    """Mines the top-k covering rule groups of a transaction table in memory into the two
    files: the items of row r are items[row_starts[r]:row_starts[r + 1]], its class labels[r]."""

def train_classifier(
    values: np.ndarray,
    genes: List[str],
    class_of: np.ndarray,
    class_names: List[str],
    options: Dict[str, Any],
) -> Dict[str, Any]:
    """Trains the rule classifier on a genes x samples matrix; answers the model file's text."""

class ClassifierModel:
    """A trained rule classifier, read from its model file's text."""

    @staticmethod
    def read(text: str, name: str) -> "ClassifierModel":
        """Reads a model file's text; ValueError names the line."""
    @property
    def genes(self) -> List[str]: ...
    @property
    def class_names(self) -> List[str]: ...
    def rule_count(self, class_index: int) -> int: ...
    def describe_rule(self, class_index: int, rule: int) -> str: ...
    def predict(self, values: np.ndarray) -> Tuple[np.ndarray, np.ndarray, np.ndarray]:
        """Predicts samples x model genes: (class indexes, scores, missing genes)."""
