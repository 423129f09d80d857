"""Job lists of the sweeps, counts read from the data files, and the figures of a job's log.
Needs workflow/scripts on the module path (PYTHONPATH)."""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import data_counts
import sweeps


class SweepJobs(unittest.TestCase):
    def test_support_is_the_fraction_of_ptrans_rounded_half_up(self):
        # 0.7 x 35 is 24.499999999999996 in binary floating point.
        for fraction, ptrans, support in [(0.7, 35, 25), (0.7, 33, 23), (0.9, 33, 30),
                                          (0.5, 6, 3), (1, 6, 6)]:
            self.assertEqual(sweeps.support_of(fraction, ptrans), support,
                             (fraction, ptrans))

    def test_fractions_that_round_to_one_support_make_one_job(self):
        config = {"support_fractions": [0.9, 0.7, 0.8], "k": [3, 10],
                  "datasets": [{"name": "s", "k": [3]}]}
        jobs = [(j["cls"], j["support"], j["k"])
                for j in sweeps.quorant_jobs(config, {"s": {1: 6, 0: 6}})]
        self.assertEqual(jobs, [("1", "4", "3"), ("1", "5", "3"),
                                ("0", "4", "3"), ("0", "5", "3")])

    def test_listed_classes_are_mined_in_their_order(self):
        config = {"support_fractions": [0.5], "k": [3],
                  "datasets": [{"name": "s", "classes": [0, 2]}]}
        jobs = [(j["cls"], j["support"])
                for j in sweeps.quorant_jobs(config, {"s": {2: 4, 1: 6, 0: 10}})]
        self.assertEqual(jobs, [("0", "5"), ("2", "2")])

    def test_settings_keep_every_digit(self):
        config = {"regthreshold": [0.2], "MinGene": [5], "MinC": [4],
                  "epsilon": [0.1234567, 1e-05], "matrices": [{"name": "m", "MinC": [6]}]}
        jobs = sweeps.belmise_jobs(config)
        self.assertEqual([(j["MinC"], j["epsilon"]) for j in jobs],
                         [("6", "0.1234567"), ("6", "1e-05")])


class BelmiseFigures(unittest.TestCase):
    def test_the_stop_at_60000_clusters_marks_the_row_truncated(self):
        run = ["Runtime: 1.5", "number of discovered clusters: 1575."]
        stopped = ["Maximal Cluster Number is Reached.", "Runtime: 9.25",
                   "number of discovered clusters: 60000."]
        self.assertEqual(sweeps.belmise_figures(run), ["1575", "no", "1.5", "ok"])
        self.assertEqual(sweeps.belmise_figures(stopped), ["60000", "yes", "9.25", "ok"])


class FilledStoreLogs(unittest.TestCase):
    """An earlier run's log marks a call as one that fills the store only when it prints the
    same data file and settings and the stop."""

    @staticmethod
    def log_text(datafile, settings, stopped):
        call = dict(zip(sweeps.BELMISE_CALL_KEYS[1:], settings))
        lines = ["", " In C++, getRegClusterdatafile: %s " % datafile, "",
                 " " + sweeps.BELMISE_CALL_HEADING + " ", "datafile: %s " % datafile]
        lines += ["%s: %s " % (key, call[key]) for key in sweeps.BELMISE_CALL_KEYS[1:]]
        lines += ["0 1 2 (30:0)"] * 2 + ([sweeps.STORE_FULL] if stopped else [])
        return "\n".join(lines + ["Runtime: 9.25"]) + "\n"

    def test_only_a_stopped_run_of_the_same_call_counts(self):
        printed = ["2884", "17", "0.05", "3", "6", "1.00"]
        other = ["2884", "17", "0.05", "4", "6", "1.00"]
        with tempfile.TemporaryDirectory() as folder:
            data = os.path.join(folder, "data.matrix")
            open(data, "w").close()
            logs = {"relative": ("data.matrix", printed, True),
                    "completed": (data, printed, False),
                    "other_settings": (data, other, True),
                    "other_file": (os.path.join(folder, "missing"), printed, True)}
            for name, (datafile, settings, stopped) in logs.items():
                with open(os.path.join(folder, name), "w") as log:
                    log.write(self.log_text(datafile, settings, stopped))
            paths = [os.path.join(folder, name) for name in logs]
            call = [data, 2884, 17, 0.05, 3, 6, 1.0]
            self.assertEqual(sweeps.filled_store_log(call, paths), paths[0])
            self.assertIsNone(sweeps.filled_store_log(call, paths[1:]))
            self.assertIsNone(sweeps.filled_store_log(call, [os.path.join(folder, "none")]))


class DataCounts(unittest.TestCase):
    def data_file(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as data:
            data.write(text)
        self.addCleanup(os.remove, data.name)
        return data.name

    def test_transactions_give_rows_per_class_and_numitems(self):
        path = self.data_file("% header\n@data\n1, 4, 9, 1\n\n2 3,0\n5,x, 1\n7, 2\n")
        counts = data_counts.transaction_counts(path)
        self.assertEqual(counts.class_rows, {1: 2, 0: 1, 2: 1})
        self.assertEqual(list(counts.class_rows), [1, 0, 2])
        self.assertEqual(counts.numitems, 10)

    def test_matrix_shape_from_the_first_line_or_the_given_conditions(self):
        path = self.data_file("title\n@data\n1.0,2, 3\n4 5 6\n7,8,9\n")
        self.assertEqual(data_counts.matrix_shape(path), (3, 3))
        self.assertEqual(data_counts.matrix_shape(path, conditions=9), (1, 9))

    def test_files_that_cannot_be_counted_are_named(self):
        cases = [("no header\n1,2\n", None, 'no line beginning with "@data"'),
                 ("@data\n\n", None, "no data rows"),
                 ("@data\n1,2,3\n4,5\n", None,
                  "5 values are no whole number of genes of 3 conditions")]
        for text, conditions, problem in cases:
            path = self.data_file(text)
            with self.assertRaises(data_counts.DataError) as raised:
                data_counts.matrix_shape(path, conditions)
            self.assertEqual(str(raised.exception), "%s: %s" % (path, problem))
        with self.assertRaises(data_counts.DataError) as raised:
            data_counts.transaction_counts("/no/such/file")
        self.assertEqual(str(raised.exception), "/no/such/file: cannot open for reading")


# A job stopped by SIGTERM (a cancel, or Slurm's time limit) passes the signal on to its
# program and fails with 143, saying so, and without figures.
class StoppedJob(unittest.TestCase):
    PROGRAM = "open('started', 'w').close()\nimport time\ntime.sleep(60)"

    def test_the_program_is_stopped_and_the_job_fails_without_figures(self):
        run_job = os.path.join(os.path.dirname(sweeps.__file__), "run_job.py")
        with tempfile.TemporaryDirectory() as folder:
            job = subprocess.Popen(
                [sys.executable, run_job, "belmise", folder, sys.executable, "-c", self.PROGRAM],
                stderr=subprocess.PIPE, text=True)
            while not os.path.exists(os.path.join(folder, "started")):
                time.sleep(0.05)
            job.send_signal(signal.SIGTERM)
            _, errors = job.communicate(timeout=20)
            self.assertEqual(job.returncode, 143)
            self.assertIn("stopped by SIGTERM", errors)
            self.assertFalse(os.path.exists(os.path.join(folder, "figures.tsv")))


if __name__ == "__main__":
    unittest.main()
