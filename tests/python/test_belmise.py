"""RegClusterBiclustering: the clusters of the file route, the bicluster conventions, wrong
input, cancellation and queued calls."""

import _thread
import re
import subprocess
import threading
import time

import numpy as np
import pandas as pd
import pytest
from sklearn.metrics import consensus_score

import miners
from conftest import SHARED, settled_thread_count

TOKEN_SEPARATORS = re.compile(r"[,\s]+")


def read_golden_matrix(path, num_genes, num_conditions):
    """The matrix as the library reads it: the header ends with the first piece (of at most
    8 * numConditions - 1 characters) of a line that starts with "@data"."""
    text = path.read_bytes().decode("latin-1")
    piece = 8 * num_conditions - 1
    at = 0
    while at < len(text):
        end = text.find("\n", at)
        end = len(text) if end < 0 else end + 1
        start = at
        at = min(end, start + piece)
        if text.startswith("@data", start):
            break
    else:
        return None
    tokens = [t for t in TOKEN_SEPARATORS.split(text[at:]) if t]
    cells = num_genes * num_conditions
    if len(tokens) < cells:
        return None
    try:
        values = np.array([float(t) for t in tokens[:cells]])
    except ValueError:
        return None
    return values.reshape(num_genes, num_conditions) if np.isfinite(values).all() else None


def read_result(text):
    """(chain, p-members, n-members) of each line of a result file, after its header."""
    clusters = []
    for line in text.splitlines()[1:]:
        head, members = line.split("):")
        chain = head.split("(")[0].split()
        p, n = members.split(";")
        clusters.append((chain, p.split(), n.split()))
    return clusters


def found(model):
    return [
        ([str(c) for c in chain], [str(g) for g in p], [str(g) for g in n])
        for chain, p, n in zip(model.chains_, model.p_members_, model.n_members_)
    ]


def test_golden_slice_matches_the_file_route():
    corpus = SHARED / "golden" / "belmise"
    if not corpus.is_dir():
        pytest.skip(f"no golden corpus at {corpus}")
    compared = 0
    for case in sorted(corpus.iterdir())[::5]:
        call = (case / "calls").read_text().splitlines()[-1].split()
        genes, conditions = int(call[1]), int(call[2])
        threshold, min_genes, min_conditions, epsilon = map(float, call[3:7])
        expected = case / "expected.result.txt"
        matrix = read_golden_matrix(case / "data.txt", genes, conditions)
        if matrix is None or not expected.exists() or threshold <= 0:
            continue
        model = miners.RegClusterBiclustering(
            threshold, int(min_genes), int(min_conditions), epsilon, n_jobs=2
        ).fit(matrix)
        assert found(model) == read_result(expected.read_text()), case.name
        compared += 1
    assert compared >= 30


def test_real_matrix_matches_the_driver(shared_data, driver, tmp_path):
    matrix_file = shared_data / "matrix" / "yeast_cc.matrix"
    result = tmp_path / "result.txt"
    subprocess.run(
        [driver("belmise-run"), str(matrix_file), "2884", "17", "0.2", "20", "4", "0.5",
         str(result)],
        check=True, stdout=subprocess.DEVNULL,
    )
    matrix = np.loadtxt(matrix_file, delimiter=",", skiprows=3)
    model = miners.RegClusterBiclustering(0.2, 20, 4, 0.5).fit(matrix)
    assert found(model) == read_result(result.read_text())
    assert not model.truncated_


# Genes a and b rise over c0..c3 in the same ratios, c falls, d stays flat: one cluster.
HAND_MADE = pd.DataFrame(
    [[1, 2, 3, 4, 5], [2, 4, 6, 8, 5], [8, 6, 4, 2, 5], [5, 5, 5, 5, 5]],
    index=["a", "b", "c", "d"], columns=["c0", "c1", "c2", "c3", "c4"], dtype=float,
)


def test_bicluster_attributes_on_a_hand_made_matrix(capfd):
    model = miners.RegClusterBiclustering(0.1, 3, 4, 0.01).fit(HAND_MADE)
    assert [c.tolist() for c in model.chains_] == [[0, 1, 2, 3]]
    assert [p.tolist() for p in model.p_members_] == [[0, 1]]
    assert [n.tolist() for n in model.n_members_] == [[2]]
    assert model.rows_.tolist() == [[True, True, True, False]]
    assert model.columns_.tolist() == [[True, True, True, True, False]]
    rows, columns = model.get_indices(0)
    assert rows.tolist() == [0, 1, 2] and columns.tolist() == [0, 1, 2, 3]
    assert model.get_shape(0) == (3, 4)
    assert model.get_submatrix(0, HAND_MADE.values).tolist() == HAND_MADE.values[:3, :4].tolist()
    assert consensus_score(model.biclusters_, model.biclusters_) == 1.0
    frame = model.to_frame()
    assert frame.loc[0, "chain"] == ["c0", "c1", "c2", "c3"]
    assert frame.loc[0, "p_members"] == ["a", "b"] and frame.loc[0, "n_members"] == ["c"]
    assert "number of discovered clusters: 1." in model.log_
    assert capfd.readouterr() == ("", "")


def test_a_search_stopped_at_the_store_limit_says_so_quietly(capfd):
    matrix = np.random.RandomState(7).rand(800, 40)
    model = miners.RegClusterBiclustering(0.05, 2, 3, 1.0, n_jobs=2).fit(matrix)
    assert model.truncated_ and len(model.chains_) == 59999
    assert "Maximal Cluster Number is Reached." in model.log_
    assert "finds fewer" in model.log_
    assert capfd.readouterr() == ("", "")


@pytest.mark.parametrize(
    "parameters, X, error, message",
    [
        ({}, np.ones(5), ValueError, "2-D"),
        ({}, np.ones((0, 3)), ValueError, "at least one gene"),
        ({}, [[1.0, np.nan], [2.0, 3.0]], ValueError, "NaN or infinite"),
        ({}, [[1.0, np.inf], [2.0, 3.0]], ValueError, "NaN or infinite"),
        ({}, pd.DataFrame({"x": [1.0, 2.0], "name": ["u", "v"]}), ValueError, "'name' is not numeric"),
        ({}, [["1", "x"], ["2", "3"]], ValueError, "numbers only"),
        ({"threshold": 0}, HAND_MADE, ValueError, "threshold"),
        ({"threshold": float("nan")}, HAND_MADE, ValueError, "threshold"),
        ({"min_genes": 0}, HAND_MADE, ValueError, "min_genes"),
        ({"min_conditions": 2.5}, HAND_MADE, ValueError, "min_conditions"),
        ({"epsilon": -1}, HAND_MADE, ValueError, "epsilon"),
        ({"n_jobs": 0}, HAND_MADE, ValueError, "n_jobs"),
        ({}, np.ones((2, 40000)), miners.MiningError, "numConditions"),
    ],
)
def test_wrong_input_raises(parameters, X, error, message):
    arguments = dict(threshold=0.1, min_genes=2, min_conditions=2, epsilon=0.1)
    arguments.update(parameters)
    with pytest.raises(error, match=message):
        miners.RegClusterBiclustering(**arguments).fit(X)


def long_search():
    """A matrix whose search runs for seconds on any machine and finds nothing: no cluster of
    300 random genes holds over 8 conditions, and the search must look through them all."""
    return np.random.RandomState(7).rand(3000, 40), dict(
        threshold=0.02, min_genes=300, min_conditions=8, epsilon=1.0, n_jobs=2
    )


def test_interrupt_from_another_thread_stops_the_search_promptly():
    matrix, parameters = long_search()
    threads_before = settled_thread_count()
    timer = threading.Timer(0.3, _thread.interrupt_main)
    started = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        miners.RegClusterBiclustering(**parameters).fit(matrix)
    assert time.monotonic() - started < 2.0
    timer.join()
    assert settled_thread_count() <= threads_before
    # The engine is free again for the next call.
    assert len(miners.RegClusterBiclustering(0.1, 3, 4, 0.01).fit(HAND_MADE).chains_) == 1


def test_calls_from_threads_queue_for_the_engine():
    answers = []
    workers = [
        threading.Thread(
            target=lambda: answers.append(
                len(miners.RegClusterBiclustering(0.1, 3, 4, 0.01, n_jobs=1).fit(HAND_MADE).chains_)
            )
        )
        for _ in range(4)
    ]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    assert answers == [1, 1, 1, 1]
