#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The soak's rule on made-up curves: what passes, what fails and why."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import memory_soak  # noqa: E402


def curve(*privates, start=5, step=5):
    """Samples every `step` minutes from `start` (the first before minute 10, the rest from it on),
    with the given private MB (None: ended)."""
    rows = []
    for i, private in enumerate(privates):
        figures = None if private is None else {"Rss": 40.0, "Pss": 10.0, "Private_Dirty": private}
        rows.append((start + i * step, figures, 1.0))
    return rows


class RuleTest(unittest.TestCase):
    def test_cases(self):
        # (what, ours, cvlc's or None, failing reasons' first words)
        cases = [
            ("within cvlc + 2 MB, flat", curve(5, 9, 9.2, 9.3, 9.3), curve(3, 8, 8, 8, 8), []),
            ("cvlc's own highest counts, not its last", curve(5, 9, 9, 9), curve(3, 8, 3, 3), []),
            ("more than cvlc + 2 MB from minute 10", curve(5, 10.6, 10.6, 10.6), curve(3, 8, 8, 8), ["private"]),
            # Before minute 10 the engine's buffers are still filling: not judged.
            ("high before minute 10 only", curve(14, 9, 9, 9), curve(3, 8, 8, 8), []),
            ("grows from one half to the next", curve(5, 8, 8.2, 8.6, 9.1, 9.4), curve(3, 8, 8, 8, 8, 8),
             ["private grew"]),
            # An HLS station's loop empties the engine's store, which then fills again.
            ("falls and rises again with each loop", curve(5, 9, 4, 9, 4, 9), curve(3, 8, 3, 8, 3, 8), []),
            ("shrinks after minute 10", curve(5, 9, 7, 6), curve(3, 8, 8, 8), []),
            ("ended", curve(5, 8, None), curve(3, 8, 8), ["ended"]),
            ("without cvlc, below the bound", curve(5, 12, 12, 12), None, []),
            ("without cvlc, above the bound", curve(5, 17, 17, 17), None, ["private"]),
            ("too high and growing", curve(5, 10, 11, 12), curve(3, 8, 8, 8), ["private", "private grew"]),
        ]
        for what, ours, theirs, expected in cases:
            with self.subTest(what):
                reasons = memory_soak.judge(ours, theirs, memory_soak.PRIVATE_LIMIT_MB)
                self.assertEqual(len(reasons), len(expected), reasons)
                for reason, start in zip(reasons, expected):
                    self.assertTrue(reason.startswith(start), reason)


if __name__ == "__main__":
    unittest.main()
