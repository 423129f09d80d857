"""mine_rule_groups: the groups of the driver from a file and from a 0/1 matrix, the table in
memory against the driver's files, the frame view, and wrong input."""

import subprocess

import numpy as np
import pytest

import miners
from conftest import CHECKOUT
from miners import _engines
from miners.quorant import _engine_table, _parse_rules


@pytest.fixture
def golub(shared_data):
    return shared_data / "trans" / "golub.trans"


def driver_groups(driver, trans, tmp_path, arguments):
    subprocess.run(
        [driver("quorant-run"), str(trans), *map(str, arguments), "rules.txt"],
        check=True, cwd=tmp_path, stdout=subprocess.DEVNULL,
    )
    return _parse_rules((tmp_path / "rules.txt").read_text(), arguments[0])


def test_matches_the_driver_from_a_file_and_from_a_matrix(golub, driver, tmp_path, capfd):
    expected = driver_groups(driver, golub, tmp_path, [1, 18, 25, 47, 2037, 5])
    table = miners.read_transactions(golub)
    assert list(miners.mine_rule_groups(table, 1, 18, 5)) == expected

    X_items = np.zeros((len(table.rows), table.num_items - 1), dtype=bool)
    for row, items in enumerate(table.rows):
        X_items[row, items - 1] = True
    labels = np.where(table.labels == 1, "ALL", "AML")
    groups = miners.mine_rule_groups((X_items, labels), "ALL", 18, 5)
    assert [g.rows for g in groups] == [g.rows for g in expected]
    assert {g.class_label for g in groups} == {"ALL"}
    assert "Runtime:" in groups.log
    assert capfd.readouterr() == ("", "")

    frame = groups.to_frame(miners.read_items(golub.with_name("golub.items.tsv")))
    assert frame.loc[0, "genes"][0] == "AFFX-M27830_5_at (-inf, 4092.5]"


# Items out of order, repeated and 0, a blank line, commas, a row holding every frequent item.
SMALL_FILE = "% a header\n@data\n3 1 1 0 1\n2 5 1\n\n1 2 3 0\n5 4 3 2 1 1\n2,3 0\n4 1 1\n"


@pytest.mark.parametrize("source, support, k", [("small", 1, 2), ("colon", 30, 5)])
def test_a_table_in_memory_appends_the_bytes_of_the_file_route(source, support, k, driver,
                                                                tmp_path):
    path = CHECKOUT / "data" / "trans" / "colon.trans"
    if source == "small":
        path = tmp_path / "small.trans"
        path.write_text(SMALL_FILE)
    table = miners.read_transactions(path)
    is_class = table.labels == 1
    p_trans = int(is_class.sum())
    counts = [p_trans, len(table.labels) - p_trans, table.num_items, k]
    subprocess.run([driver("quorant-run"), str(path), "1", str(support), *map(str, counts),
                    "rules.txt"], check=True, cwd=tmp_path, stdout=subprocess.DEVNULL)
    answer = _engines.mine_rule_groups(
        *_engine_table(table, is_class, 1), support, table.num_items, k,
        str(tmp_path / "memory.rules"), str(tmp_path / "memory.status"))
    assert answer["ok"], answer["error"]
    assert (tmp_path / "memory.rules").read_bytes() == (tmp_path / "rules.txt").read_bytes()
    assert (tmp_path / "memory.status").read_bytes() == (tmp_path / "status.tmp").read_bytes()


SMALL = ([[1, 2], [1, 3], [2, 3], [1, 2, 3]], [1, 1, 0, 0])


@pytest.mark.parametrize(
    "data, class_label, support, k, error, message",
    [
        (SMALL, 5, 1, 1, ValueError, "not among the labels"),
        (([[1], [2]], [1, 1]), 1, 1, 1, ValueError, "single class"),
        (SMALL, 1, 0, 1, ValueError, "support"),
        (SMALL, 1, 3, 1, ValueError, "support must be at most 2"),
        (SMALL, 1, 1, 0, ValueError, "k must be at least 1"),
        (([[1], [2]], [1]), 1, 1, 1, ValueError, "2 rows but y has 1"),
        ((np.array([[0, 2], [1, 0]]), [1, 0]), 1, 1, 1, ValueError, "only 0 and 1"),
        (([[0, 1], [2]], [1, 0]), 1, 1, 1, ValueError, "from 1"),
        ("rows", 1, 1, 1, ValueError, "Transactions or a pair"),
    ],
)
def test_wrong_input_raises(data, class_label, support, k, error, message):
    with pytest.raises(error, match=message):
        miners.mine_rule_groups(data, class_label, support, k)


@pytest.mark.parametrize(
    "text, error, message",
    [
        (None, FileNotFoundError, ""),
        ("a header\n1 2 1\n", ValueError, "no line beginning"),
        ("@data\n1 x 1\n", ValueError, "data line 1"),
    ],
)
def test_unreadable_transaction_files_raise(tmp_path, text, error, message):
    path = tmp_path / "data.trans"
    if text is not None:
        path.write_text(text)
    with pytest.raises(error, match=message):
        miners.read_transactions(path)
