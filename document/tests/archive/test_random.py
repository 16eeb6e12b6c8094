"""Random records, fixed seed: the tool stores exactly the model's bytes, and
the tool and the model read those bytes into the same record."""

import unittest

import records_model as m
from support import ToolTestCase, needs_tool, random_record, rng_for

RECORDS = {"w": 15, "g": 10}


@needs_tool
class RandomRecords(ToolTestCase):
    def test_written_bytes_and_read_back(self):
        for which, count in RECORDS.items():
            rng = rng_for("random-" + which)
            for n in range(count):
                with self.subTest(record=which, n=n):
                    rec = random_record(which, rng)
                    data = self.tool.write(which, rec)
                    expected, positions = m.write_with_positions(which, rec)
                    if data != expected:
                        at = first_difference(data, expected)
                        self.fail("%s record %d: bytes differ from byte %d on, in %r"
                                  % (which, n, at, operation_at(positions, at)))
                    run, model = self.assertReadsLike(which, data, "(record %d)" % n)
                    self.assertIsNone(model.error)


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def operation_at(positions, offset):
    """The operation of the model's layout whose bytes hold `offset`."""
    before = [(start, op) for op, start in positions.items() if start <= offset]
    return max(before)[1] if before else None


if __name__ == "__main__":
    unittest.main()
