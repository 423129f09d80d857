"""RuleGroupClassifier: the model file and predictions of the command line's classifier,
wrong input, scikit-learn's estimator checks and its model-selection tools."""

import _thread
import gzip
import pickle
import subprocess
import threading
import time
import warnings
from pathlib import Path

import numpy as np
import pandas as pd
import pytest
from conftest import BUILD, CHECKOUT, settled_thread_count

from miners import RuleGroupClassifier

FIXTURE = CHECKOUT / "tests" / "fixtures" / "classify"


def labelled(expr: Path, labels: Path):
    """Samples x genes in the labels file's order, and their classes, as the command line reads."""
    table = pd.read_csv(expr, sep="\t", index_col=0, dtype={0: str}).T
    table.index = table.index.astype(str)
    classes = pd.read_csv(labels, sep="\t", dtype=str)
    return table.loc[classes["sample"]], classes["class"].to_numpy()


def predicted_column(stdout: str):
    return [line.split("\t")[1] for line in stdout.splitlines() if line.count("\t") >= 3
            and not line.startswith(("sample\t", "true", "confusion"))]


def test_fixture_model_is_the_command_lines_byte_for_byte(tmp_path):
    X, y = labelled(FIXTURE / "train.expr.tsv", FIXTURE / "train.labels.tsv")
    test, truth = labelled(FIXTURE / "test.expr.tsv", FIXTURE / "test.labels.tsv")
    classifier = RuleGroupClassifier().fit(X, y)
    classifier.save(tmp_path / "python.model")
    assert (tmp_path / "python.model").read_bytes() == (FIXTURE / "expected.model").read_bytes()
    expected = predicted_column((FIXTURE / "expected.stdout").read_text())
    loaded = RuleGroupClassifier.load(FIXTURE / "expected.model")
    # A fitted model wants the columns it was fitted on; a loaded one picks its genes by
    # name from a table with another order and a gene it lacks.
    assert list(classifier.predict(test[X.columns])) == expected
    assert list(loaded.predict(test)) == expected
    assert classifier.rules_[0] == "G1 in (-inf, 8] => healthy (confidence 1.000, support 5)"
    assert list(loaded.classes_) == ["healthy", "sick"]
    # The budget of a single search keeps each class's heaviest rule, the first in the order
    # they are tried.
    assert RuleGroupClassifier(max_rules=1, pool_below=0).fit(X, y).rules_ == [
        classifier.rules_[0], classifier.rules_[2]]


def command_line(*arguments):
    """bin/classify's standard output, or a skip when the jars are not built."""
    if not (BUILD / "miners-tools.jar").exists():
        pytest.skip(f"{BUILD / 'miners-tools.jar'} not built")
    env = {"MINERS_JAR": str(BUILD / "miners.jar"), "PATH": "/usr/bin:/bin"}
    return subprocess.run([str(CHECKOUT / "bin" / "classify"), *map(str, arguments)],
                          check=True, capture_output=True, text=True, env=env).stdout


def test_golub_against_the_command_line(tmp_path, shared_data):
    data = shared_data / "labelled"
    train = [data / "golub_train.expr.tsv", data / "golub_train.labels.tsv"]
    test = [data / "golub_test.expr.tsv", data / "golub_test.labels.tsv"]
    command_line("train", "--model", tmp_path / "cli.model", *train)
    X, y = labelled(*train)
    classifier = RuleGroupClassifier().fit(X, y)
    classifier.save(tmp_path / "python.model")
    assert (tmp_path / "python.model").read_bytes() == (tmp_path / "cli.model").read_bytes()
    X_test, _ = labelled(*test)
    predicted = predicted_column(command_line("predict", "--model", tmp_path / "python.model", *test))
    assert list(classifier.predict(X_test)) == predicted


@pytest.mark.parametrize("shift", [6.0, 0.0])
def test_models_of_full_precision_and_of_no_signal_read_back(tmp_path, shift):
    """Cuts of 17 digits (rules show 15), read by Python and the command line; and, without
    signal, a model of no gene at all."""
    rng = np.random.default_rng(2)
    X = pd.DataFrame(np.vstack([rng.normal(0, 1, (10, 3)), rng.normal(shift, 1, (10, 3))]),
                     columns=["A", "B", "C"], index=[f"s{i}" for i in range(20)])
    y = np.array(["a"] * 10 + ["b"] * 10)
    classifier = RuleGroupClassifier().fit(X, y)
    assert (len(classifier.genes_) > 0) == (shift > 0)
    classifier.save(tmp_path / "python.model")
    X.T.to_csv(tmp_path / "x.expr.tsv", sep="\t", index_label="probe")
    pd.DataFrame({"sample": X.index, "class": y}).to_csv(tmp_path / "x.labels.tsv", sep="\t",
                                                         index=False)
    predicted = list(classifier.predict(X))
    assert list(RuleGroupClassifier.load(tmp_path / "python.model").predict(X)) == predicted
    if shift == 0:
        assert predicted == ["a"] * 20  # the most frequent class; the first name among equals
    stdout = command_line("predict", "--model", tmp_path / "python.model",
                          tmp_path / "x.expr.tsv", tmp_path / "x.labels.tsv")
    assert predicted_column(stdout) == predicted


def test_missing_values_and_arrays():
    """NaN is a missing value; without names the genes are g0.. and labels keep their type."""
    rng = np.random.default_rng(1)
    X = np.vstack([rng.normal(0, 1, (12, 3)), rng.normal(6, 1, (12, 3))])
    y = np.array([3] * 12 + [10] * 12)
    X[0, 0] = X[20, 1] = np.nan
    classifier = RuleGroupClassifier().fit(X, y)
    assert set(classifier.genes_) <= {"g0", "g1", "g2"}
    assert list(classifier.classes_) == [3, 10]  # "10" sorts before "3" in the model file
    assert list(classifier.predict(X[[1, 13]])) == [3, 10]
    assert classifier.score(X, y) > 0.9
    again = pickle.loads(pickle.dumps(classifier))
    assert np.array_equal(again.decision_function(X), classifier.decision_function(X))


@pytest.mark.parametrize("X, y, params, message", [
    ([[1.0, np.inf], [2.0, 3.0]], ["a", "b"], {}, "infinity"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "a"], {}, "one class"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "b", "a"], {}, "inconsistent numbers of samples"),
    ([[1.0, 2.0], [2.0, 3.0]], [0.5, 1.5], {}, "Unknown label type"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "b"], {"support": 1.5}, "support"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "b"], {"k": 0}, "k must be at least 1"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "b"], {"max_genes": 2.5}, "max_genes"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "b"], {"max_rules": -1}, "max_rules"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "b"], {"pool_below": -1}, "pool_below"),
    ([[1.0, 2.0], [2.0, 3.0]], ["a", "b"], {"k": 2**40}, "k must be at most 2147483647"),
    ([[1.0], [2.0], [3.0]], ["a", "a", "b"], {}, "class 'b' has 1 training sample"),
    (np.full((4, 2), np.nan), ["a", "a", "b", "b"], {}, "every cell is NaN"),
    ([[1.0], [2.0], [3.0], [4.0]], ["a", "a", "?", "?"], {}, "class '\\?' is the mark"),
    (pd.DataFrame({"G\t1": [1.0, 2.0], "G2": [2.0, 3.0]}), ["a", "b"], {}, "gene name"),
    (pd.DataFrame({"G1": [1.0, 2.0], "G2": ["x", "y"]}), ["a", "b"], {}, "could not convert"),
])
def test_wrong_input_raises_value_error(X, y, params, message):
    with pytest.raises(ValueError, match=message):
        RuleGroupClassifier(**params).fit(X, y)


def test_wrong_model_input(tmp_path):
    loaded = RuleGroupClassifier.load(FIXTURE / "expected.model")
    with pytest.raises(ValueError, match="none of the model's genes"):
        loaded.predict(pd.DataFrame({"G2": [1.0]}))
    with pytest.warns(UserWarning, match="X lacks 1 of the model's 2 genes, whose rules do not "
                      "hold: 'G3'"):
        assert list(loaded.predict(pd.DataFrame({"G1": [1.0, 20.0]}))) == ["healthy", "sick"]
    # An editor's byte order mark is no part of the model; a compressed file is no model.
    marked = tmp_path / "marked.model"
    marked.write_bytes(b"\xef\xbb\xbf" + (FIXTURE / "expected.model").read_bytes())
    assert RuleGroupClassifier.load(marked).rules_ == loaded.rules_
    compressed = tmp_path / "compressed.model"
    compressed.write_bytes(gzip.compress((FIXTURE / "expected.model").read_bytes()))
    with pytest.raises(ValueError, match="compressed.model: gzip-compressed; expected UTF-8"):
        RuleGroupClassifier.load(compressed)
    damaged = tmp_path / "damaged.model"
    damaged.write_text((FIXTURE / "expected.model").read_text().replace("gene\tG3", "gene\tG1"))
    with pytest.raises(ValueError, match=r"damaged.model: line \d+"):
        RuleGroupClassifier.load(damaged)
    with pytest.raises(OSError):
        RuleGroupClassifier.load(tmp_path / "absent.model")


def test_scikit_learn_estimator_checks():
    from sklearn.utils.estimator_checks import check_estimator

    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        check_estimator(RuleGroupClassifier())


def test_pipeline_cross_validation_and_grid_search():
    from sklearn.datasets import make_blobs
    from sklearn.model_selection import GridSearchCV, cross_val_score
    from sklearn.pipeline import make_pipeline
    from sklearn.preprocessing import StandardScaler

    X, y = make_blobs(n_samples=60, centers=2, n_features=5, cluster_std=2, random_state=0)
    pipeline = make_pipeline(StandardScaler(), RuleGroupClassifier())
    assert cross_val_score(pipeline, X, y, cv=3).mean() > 0.8
    search = GridSearchCV(pipeline, {"rulegroupclassifier__support": [0.5, 0.7]}, cv=3).fit(X, y)
    assert search.best_params_["rulegroupclassifier__support"] in (0.5, 0.7)


def test_fits_in_threads_take_turns():
    from concurrent.futures import ThreadPoolExecutor

    X, y = labelled(FIXTURE / "train.expr.tsv", FIXTURE / "train.labels.tsv")
    with ThreadPoolExecutor(4) as pool:
        models = list(pool.map(lambda _: RuleGroupClassifier().fit(X, y).model_text_, range(8)))
    assert set(models) == {(FIXTURE / "expected.model").read_text()}


def test_interrupt_from_another_thread_stops_a_fit_promptly():
    # Mining 400 samples with k = 100 takes seconds on any machine.
    rng = np.random.RandomState(3)
    y = np.arange(400) % 2
    X = rng.rand(400, 500) + 0.3 * y[:, None]
    threads_before = settled_thread_count()
    timer = threading.Timer(1.0, _thread.interrupt_main)
    started = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        RuleGroupClassifier(k=100, max_genes=200).fit(X, y)
    assert time.monotonic() - started < 3.0
    timer.join()
    assert settled_thread_count() <= threads_before
    # The engine is free again for the next fit.
    X, y = labelled(FIXTURE / "train.expr.tsv", FIXTURE / "train.labels.tsv")
    assert RuleGroupClassifier().fit(X, y).model_text_ == (FIXTURE / "expected.model").read_text()


def test_every_thread_count_trains_the_same_model(monkeypatch):
    # Parts of 2 rows make several mining calls per class to run side by side.
    X, y = labelled(FIXTURE / "train.expr.tsv", FIXTURE / "train.labels.tsv")
    models = set()
    for threads in ("1", "2", "5"):
        monkeypatch.setenv("QUORANT_THREADS", threads)
        models.add(RuleGroupClassifier(rows_per_call=2).fit(X, y).model_text_)
    assert len(models) == 1
