"""Records cut short: the read stops with the end-of-file error, the fields
read before the cut hold their new values and the rest their defaults."""

import unittest

import records_model as m
from support import ToolTestCase, needs_tool, random_record, rng_for

# Fields, picked at random, at whose first byte and one byte into which a
# record is cut.
SAMPLED_FIELDS = {"w": 40, "g": 60}


@needs_tool
class TruncatedRecords(ToolTestCase):
    def check_cuts(self, which, rec):
        rng = rng_for("truncated-" + which)
        data, positions = m.write_with_positions(which, rec)
        starts = sorted(set(positions.values()))
        cuts = {0, 1, len(data) - 1}
        for start in rng.sample(starts, SAMPLED_FIELDS[which]):
            cuts.update((start, start + 1))
        cuts = sorted(c for c in cuts if c < len(data))
        runs = self.tool.read_all(which, [data[:cut] for cut in cuts])
        for cut, run in zip(cuts, runs):
            with self.subTest(cut=cut):
                self.assertSameRead(which, data[:cut], run, "(cut at %d of %d)" % (cut, len(data)))

    def test_w_cut_short(self):
        rec = random_record("w", rng_for("truncated-w-record"))
        rec[320], rec[372] = 1, 1
        self.check_cuts("w", rec)

    def test_g_cut_short(self):
        self.check_cuts("g", random_record("g", rng_for("truncated-g-record")))


if __name__ == "__main__":
    unittest.main()
