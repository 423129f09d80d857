"""Rule groups and reg-clusters of gene-expression data, from Python.

The package runs the project's two C++ miners in the calling process:

* :class:`RegClusterBiclustering` mines reg-clusters of a genes x conditions matrix and
  follows scikit-learn's bicluster conventions (``rows_``, ``columns_``, ``biclusters_``,
  ``get_indices``, ``get_shape``, ``get_submatrix``).
* :class:`RuleGroupClassifier` trains the rule classifier on labelled samples x genes and
  follows scikit-learn's classifier conventions; its model files are the command line's.
* :func:`mine_rule_groups` mines the top-k covering rule groups of a labelled transaction
  table; :func:`read_transactions` and :func:`read_items` read the files the command lines
  take.

Calls are quiet: the engines' lines are kept (``log_``, ``RuleGroups.log``) and go to the
``logging`` logger ``"miners"`` at DEBUG. Wrong input raises :class:`ValueError`, a file that
cannot be read an :class:`OSError`, and what the engine itself rejects :class:`MiningError`.
Ctrl-C stops a running search within about a second; ``progress=True`` shows a tqdm bar on
searches that take more than two seconds. One search per miner runs at a time in a
process; calls from other threads wait for it.
"""

from miners._calls import MiningError
from miners.classifier import RuleGroupClassifier
from miners.belmise import RegClusterBiclustering
from miners.quorant import (
    RuleGroup,
    RuleGroups,
    Transactions,
    mine_rule_groups,
    read_items,
    read_transactions,
)

__all__ = [
    "MiningError",
    "RegClusterBiclustering",
    "RuleGroup",
    "RuleGroupClassifier",
    "RuleGroups",
    "Transactions",
    "mine_rule_groups",
    "read_items",
    "read_transactions",
]
__version__ = "1.0.0"
