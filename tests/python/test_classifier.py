"""RuleGroupClassifier: the model file and predictions of the command line's classifier,
wrong input, scikit-learn's estimator checks and its model-selection tools."""

import pickle
import subprocess
import warnings
from pathlib import Path

import numpy as np
import pandas as pd
import pytest
from conftest import BUILD, CHECKOUT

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
            and not line.startswith(("true", "confusion"))]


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


def test_golub_against_the_command_line(tmp_path, shared_data):
    tools = BUILD / "miners-tools.jar"
    if not tools.exists():
        pytest.skip(f"{tools} not built")
    data = shared_data / "labelled"
    train = [str(data / "golub_train.expr.tsv"), str(data / "golub_train.labels.tsv")]
    test = [str(data / "golub_test.expr.tsv"), str(data / "golub_test.labels.tsv")]
    classify = [str(CHECKOUT / "scripts" / "classify")]
    env = {"MINERS_JAR": str(BUILD / "miners.jar"), "PATH": "/usr/bin:/bin"}
    subprocess.run(classify + ["train", "--model", str(tmp_path / "cli.model")] + train,
                   check=True, capture_output=True, env=env)
    X, y = labelled(*train)
    classifier = RuleGroupClassifier().fit(X, y)
    classifier.save(tmp_path / "python.model")
    assert (tmp_path / "python.model").read_bytes() == (tmp_path / "cli.model").read_bytes()
    cli = subprocess.run(classify + ["predict", "--model", str(tmp_path / "python.model")] + test,
                         check=True, capture_output=True, text=True, env=env).stdout
    X_test, _ = labelled(*test)
    assert list(classifier.predict(X_test)) == predicted_column(cli)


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
