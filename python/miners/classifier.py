"""The rule classifier as a scikit-learn classifier."""

from __future__ import annotations

import os
import warnings
from typing import Any, Dict, List, Optional, Tuple, Union

import numpy as np
from sklearn.base import BaseEstimator, ClassifierMixin
from sklearn.utils.multiclass import check_classification_targets
from sklearn.utils.validation import check_is_fitted

from miners import _engines
from miners._calls import MiningError, finite_number, logger, whole_number

# Characters a gene or class name cannot hold: the model file is tab-separated lines.
_SEPARATORS = ("\t", "\n", "\r")


def _checked_name(kind: str, name: str) -> str:
    if not name or any(separator in name for separator in _SEPARATORS):
        raise ValueError(f"{kind} name {name!r} is empty or holds a tab or line break")
    return name


def _distinct_names(kind: str, names: List[str]) -> List[str]:
    for name in names:
        _checked_name(kind, name)
    if len(set(names)) != len(names):
        twice = sorted({name for name in names if names.count(name) > 1})
        raise ValueError(f"{kind} names given twice: {', '.join(map(repr, twice))}")
    return names


def _warn_absent_genes(genes: List[str], columns: Any) -> None:
    """Warns when some of the model's genes are no column: their rules cannot hold."""
    absent = [gene for gene in genes if gene not in columns]
    if absent and len(absent) < len(genes):
        shown = ", ".join(map(repr, absent[:5])) + (" and more" if len(absent) > 5 else "")
        warnings.warn(f"X lacks {len(absent)} of the model's {len(genes)} genes, whose rules "
                      f"do not hold: {shown}", stacklevel=4)


class RuleGroupClassifier(ClassifierMixin, BaseEstimator):
    """A classifier of short rules mined from the top-k covering rule groups of each class.

    ``fit(X, y)`` takes samples as rows and genes as columns (scikit-learn's orientation);
    a pandas DataFrame's column names are the gene names, otherwise the genes are named
    ``g0``, ``g1``, ... . Training learns cut points per gene, keeps the genes whose cuts tell
    the classes apart best, mines each class's rule groups and keeps their short rules; a
    sample is predicted by the class whose rules it bears out best. Training and prediction
    are the library's C++ classifier, the one the command line and the Java API run: the
    model file :meth:`save` writes is byte for byte theirs, and a model trained by any of
    them predicts the same here.

    NaN cells are missing values, as an empty cell or ``NA`` is in a table file: training
    leaves them out of the cut points and the rules, and a rule that needs a missing value
    does not hold. Infinite cells are an error; so is a sample to predict with none of the
    model's genes.

    Parameters (defaults are the command line's)
    ----------
    support : float
        Least support of a rule group, as a share of its class's training samples (0 to 1].
    k : int
        Rule groups mined per training sample of a class (top-k).
    max_genes : int or None
        Genes kept for the rules; None: one per two training samples, 100 at most.
    max_rule_length : int
        Longest short rule searched exactly.
    rules_per_group : int
        Short rules kept per rule group.
    search_budget : int
        Search nodes per rule group before the exact search of short rules gives up.
    exceptions : int
        Training samples of other classes a short rule may hold in.
    cut_depth : int
        How often a gene's values are cut again on either side of a cut.
    rows_per_call : int
        Rows of one class given to one mining call (larger classes are mined in parts).
    outside_rows_per_call : int
        Rows of the other classes given to one mining call, 0 for all; beyond it each call
        takes every so many of them, so that training grows linearly with the samples (the
        rules' confidence and weight are measured on all samples).
    max_rules : int
        Rules kept per class by each search, those that weigh most in the vote; 0 keeps all.
    pool_below : int
        Below this many training samples, the rules of two more searches are pooled with
        those of these options: one for rules of at most 2 conditions, and a wider one (100
        genes, one exception fewer, twice the rules per class); 0 never pools.

    Attributes
    ----------
    classes_ : ndarray
        The class labels, sorted.
    rules_ : list of str
        Each class's rules in the order they are tried, as text:
        ``"G in (a, b] and ... => CLASS (confidence C, support S)"``.
    genes_ : list of str
        The genes the model's rules draw on.
    model_text_ : str
        The model file's text.
    n_features_in_, feature_names_in_
        As scikit-learn defines them.

    Training runs without the interpreter lock; trainings (and rule group searches) in a
    process take turns. Wrong input raises ValueError; a mining call the miner rejects
    raises :class:`miners.MiningError`.
    """

    def __init__(
        self,
        support: float = 0.7,
        k: int = 10,
        max_genes: Optional[int] = None,
        max_rule_length: int = 5,
        rules_per_group: int = 20,
        search_budget: int = 20000,
        exceptions: int = 2,
        cut_depth: int = 1,
        rows_per_call: int = 100,
        max_rules: int = 10,
        outside_rows_per_call: int = 200,
        pool_below: int = 200,
    ) -> None:
        self.support = support
        self.k = k
        self.max_genes = max_genes
        self.max_rule_length = max_rule_length
        self.rules_per_group = rules_per_group
        self.search_budget = search_budget
        self.exceptions = exceptions
        self.cut_depth = cut_depth
        self.rows_per_call = rows_per_call
        self.max_rules = max_rules
        self.outside_rows_per_call = outside_rows_per_call
        self.pool_below = pool_below

    def _options(self) -> Dict[str, Any]:
        support = finite_number("support", self.support)
        if not 0 < support <= 1:
            raise ValueError(f"support must be above 0 and at most 1, got {self.support}")
        options: Dict[str, Any] = {"support": support}
        for name, least in (("k", 1), ("max_rule_length", 1), ("rules_per_group", 1),
                            ("search_budget", 1), ("exceptions", 0), ("cut_depth", 1),
                            ("rows_per_call", 1), ("max_rules", 0),
                            ("outside_rows_per_call", 0), ("pool_below", 0)):
            options[name] = whole_number(name, getattr(self, name), least)
        if self.max_genes is not None:
            options["max_genes"] = whole_number("max_genes", self.max_genes, 1)
        return options

    def fit(self, X: Any, y: Any) -> "RuleGroupClassifier":
        """Trains on X (samples x genes) and the class of each sample, y; answers self."""
        options = self._options()
        X, y = self._validate_data(X, y, force_all_finite="allow-nan", dtype=np.float64)
        check_classification_targets(y)
        if np.isnan(X).all():
            raise ValueError("X holds no value: every cell is NaN")
        classes, class_of = np.unique(y, return_inverse=True)
        if len(classes) < 2:
            raise ValueError(
                f"y holds one class only ({classes[0]!r}); training needs at least two classes")
        names = _distinct_names("class", [str(label) for label in classes])
        genes = _distinct_names("gene", self._feature_names())
        sizes = np.bincount(class_of)
        if sizes.min() < 2:
            raise ValueError(f"class {classes[sizes.argmin()]!r} has {sizes.min()} training "
                             "sample; a class needs 2 or more")
        # The model lists its classes sorted by name; classes_ is sorted by value.
        core_order = sorted(range(len(names)), key=names.__getitem__)
        core_index = np.empty(len(names), dtype=np.intc)
        core_index[core_order] = np.arange(len(names), dtype=np.intc)
        answer = _engines.train_classifier(
            np.ascontiguousarray(X.T), genes, core_index[class_of],
            [names[c] for c in core_order], options)
        if answer["error"]:
            raise MiningError(answer["error"])
        self._take_model(answer["model"].decode("utf-8"), "model")
        self.classes_ = classes
        self._class_of_core = np.asarray(core_order)
        positions = {gene: column for column, gene in enumerate(genes)}
        self._gene_columns = np.array([positions[gene] for gene in self.genes_], dtype=np.intp)
        self._by_name = False
        logger.debug("trained on %d samples x %d genes: %d rules over %d genes",
                     X.shape[0], X.shape[1], len(self.rules_), len(self.genes_))
        return self

    def _feature_names(self) -> List[str]:
        names = getattr(self, "feature_names_in_", None)
        if names is not None:
            return [str(name) for name in names]
        return [f"g{column}" for column in range(self.n_features_in_)]

    def _take_model(self, text: str, name: str) -> None:
        self._model = _engines.ClassifierModel.read(text, name)
        self.model_text_ = text
        self.genes_ = list(self._model.genes)
        self.rules_ = [self._model.describe_rule(c, r)
                       for c in range(len(self._model.class_names))
                       for r in range(self._model.rule_count(c))]

    def _predictions(self, X: Any) -> Tuple[np.ndarray, np.ndarray]:
        """The predicted classes_ indexes and the scores, one column per class of classes_."""
        check_is_fitted(self, "model_text_")
        if self._by_name and hasattr(X, "columns"):
            _warn_absent_genes(self.genes_, X.columns)
            try:
                X = X.reindex(columns=self.genes_).to_numpy(dtype=np.float64)
            except (TypeError, ValueError) as problem:
                raise ValueError(f"X: the model's genes must hold numbers: {problem}") from None
        X = self._validate_data(X, reset=False, force_all_finite="allow-nan", dtype=np.float64,
                                ensure_min_features=0)
        values = np.ascontiguousarray(X[:, self._gene_columns])
        predicted, scores, missing = self._model.predict(values)
        without = np.flatnonzero(missing == len(self.genes_))
        if len(without) and len(self.genes_):
            raise ValueError(f"{len(without)} samples have none of the model's genes "
                             f"(the first is row {without[0]})")
        if missing.any():
            logger.debug("%d samples lack some of the model's %d genes (at most %d)",
                         int((missing > 0).sum()), len(self.genes_), int(missing.max()))
        ordered = np.empty_like(scores)
        ordered[:, self._class_of_core] = scores
        return self._class_of_core[predicted], ordered

    def predict(self, X: Any) -> np.ndarray:
        """The predicted class of each sample (row) of X."""
        predicted, _ = self._predictions(X)
        return self.classes_[predicted]

    def decision_function(self, X: Any) -> np.ndarray:
        """Each class's score per sample: the share of its rules' weight the sample bears out.

        A rule that holds counts in full, one that misses a single condition half. Where no
        class scores highest alone (the prediction falls back to the most frequent training
        class), the predicted class's score is raised by the least step a float takes, so
        that the largest score always names the prediction. With two classes the answer is
        one column, the second class's score minus the first's, as scikit-learn expects.
        """
        predicted, scores = self._predictions(X)
        rows = np.arange(len(predicted))
        undecided = np.argmax(scores, axis=1) != predicted
        scores[rows[undecided], predicted[undecided]] = np.nextafter(
            scores[rows[undecided]].max(axis=1), np.inf)
        return scores[:, 1] - scores[:, 0] if scores.shape[1] == 2 else scores

    def save(self, path: Union[str, os.PathLike]) -> None:
        """Writes the model file (the text the command line and the Java API read)."""
        check_is_fitted(self, "model_text_")
        with open(path, "wb") as model_file:
            model_file.write(self.model_text_.encode("utf-8"))

    @classmethod
    def load(cls, path: Union[str, os.PathLike]) -> "RuleGroupClassifier":
        """A fitted classifier from a model file written by save, the command line or Java.

        The classes are the file's class names (strings). predict takes a DataFrame whose
        columns are picked by gene name (a gene the table lacks counts as missing), or an
        array whose columns are the model's genes in the order of ``genes_``.
        Raises OSError when the file cannot be read and ValueError naming the file (and the
        line) of a file that is no model; a DataFrame that lacks some of the model's genes
        gets a UserWarning naming them.
        """
        with open(path, "rb") as model_file:
            data = model_file.read()
        if data.startswith(b"\x1f\x8b"):
            raise ValueError(f"{os.fspath(path)}: gzip-compressed; expected UTF-8 text, not "
                             "compressed (decompress it first)")
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            raise ValueError(f"{os.fspath(path)}: not a rule classifier model (not UTF-8 text)"
                             ) from None
        classifier = cls()
        classifier._take_model(text, os.fspath(path))
        names = list(classifier._model.class_names)
        classifier.classes_ = np.array(names)
        classifier._class_of_core = np.arange(len(names))
        classifier.n_features_in_ = len(classifier.genes_)
        classifier._gene_columns = np.arange(len(classifier.genes_))
        classifier._by_name = True
        return classifier

    def __getstate__(self) -> Dict[str, Any]:
        state = self.__dict__.copy()
        state.pop("_model", None)
        return state

    def __setstate__(self, state: Dict[str, Any]) -> None:
        self.__dict__.update(state)
        if "model_text_" in state:
            self._model = _engines.ClassifierModel.read(self.model_text_, "model")

    def _more_tags(self) -> Dict[str, Any]:
        # poor_score: the defaults ask for rules with at most 2 exceptions among the training
        # samples, as expression data's classes allow; the overlapping blobs of scikit-learn's
        # accuracy check leave the three-class case with a single rule (0.35 on the training
        # set; 0.87 with exceptions=10 and cut_depth=2).
        return {"allow_nan": True, "poor_score": True}
