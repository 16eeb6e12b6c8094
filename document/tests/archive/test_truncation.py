"""Records cut short: the read stops with the end-of-file error, the fields
read before the cut hold their new values and the rest their defaults."""

import unittest

import records_model as m
from support import ToolTestCase, needs_tool, random_record, rng_for

G_SAMPLED_CUTS = 150


@needs_tool
class TruncatedRecords(ToolTestCase):
    def test_w_cut_at_every_byte(self):
        rec = random_record("w", rng_for("truncated-w"))
        rec[320], rec[372] = 1, 1
        data = m.write("w", rec)
        for cut in range(len(data)):
            with self.subTest(cut=cut):
                self.assertReadsLike("w", data[:cut], "(cut at %d of %d)" % (cut, len(data)))

    def test_g_cut_at_sampled_bytes(self):
        rng = rng_for("truncated-g")
        rec = random_record("g", rng)
        data, positions = m.write_with_positions("g", rec)
        # the start of a field and one byte into it, for a sample of fields,
        # plus a few fixed places
        starts = sorted(set(positions.values()))
        cuts = {0, 1, 81, len(data) - 1}
        for start in rng.sample(starts, G_SAMPLED_CUTS // 2):
            cuts.update((start, start + 1))
        for cut in sorted(c for c in cuts if c < len(data)):
            with self.subTest(cut=cut):
                self.assertReadsLike("g", data[:cut], "(cut at %d of %d)" % (cut, len(data)))


if __name__ == "__main__":
    unittest.main()
