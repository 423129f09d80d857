"""Job lists of the sweeps: supports from fractions of PTRANS, and settings as written."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "workflow"))
import sweeps  # noqa: E402


class SweepJobs(unittest.TestCase):
    def test_support_is_the_fraction_of_ptrans_rounded_half_up(self):
        # 0.7 x 35 is 24.499999999999996 in binary floating point.
        for fraction, ptrans, support in [(0.7, 35, 25), (0.7, 33, 23), (0.9, 33, 30),
                                          (0.5, 6, 3), (1, 6, 6)]:
            self.assertEqual(sweeps.support_of(fraction, ptrans), support,
                             (fraction, ptrans))

    def test_fractions_that_round_to_one_support_make_one_job(self):
        config = {"support_fractions": [0.9, 0.7, 0.8], "k": [3, 10],
                  "datasets": [{"name": "s", "classes": {1: [6, 6]}, "k": [3]}]}
        jobs = [(j["cls"], j["support"], j["k"]) for j in sweeps.quorant_jobs(config)]
        self.assertEqual(jobs, [("1", "4", "3"), ("1", "5", "3")])

    def test_settings_keep_every_digit(self):
        config = {"regthreshold": [0.2], "MinGene": [5], "MinC": [4],
                  "epsilon": [0.1234567, 1e-05], "matrices": [{"name": "m", "MinC": [6]}]}
        jobs = sweeps.belmise_jobs(config)
        self.assertEqual([(j["MinC"], j["epsilon"]) for j in jobs],
                         [("6", "0.1234567"), ("6", "1e-05")])


if __name__ == "__main__":
    unittest.main()
