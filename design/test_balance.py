#!/usr/bin/env python3
"""Checks of the sweep's reading in balance.py: what a chapter "needs" and when the ladder of
chapters is broken. Run directly or through ctest (design_balance_ladder)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance  # noqa: E402


def rows(table):
    """{chapter: {role level: wins or (wins, runs)}} -> summary rows as summarise() gives them."""
    out = []
    for chapter, ladder in table.items():
        for level, won in ladder.items():
            wins, runs = won if isinstance(won, tuple) else (won, 8)
            out.append({"chapter": chapter, "role_level": level, "wins": wins, "runs": runs})
    return out


class Needs(unittest.TestCase):
    def test_edge_of_one_chapter(self):
        cases = [
            # wins of 8 by role level -> (need, dips, thin)
            ("6 of 8 is enough", {4: 2, 5: 5, 6: 6, 8: 8}, (6, [], [])),
            ("5 of 8 is not", {4: 5, 5: 5, 6: 7}, (6, [], [])),
            ("a loss above the edge moves it up", {4: 7, 5: 8, 6: 4, 7: 8, 8: 8}, (7, [4, 5], [])),
            ("not won at the top level tried", {10: 2, 12: 5}, (None, [], [])),
            ("won at the lowest level tried", {1: 8, 2: 8}, (1, [], [])),
            ("too few runs at the edge", {4: (1, 4), 5: (3, 4), 6: 8}, (5, [], [4, 5])),
            ("few runs far below the edge are fine", {1: (0, 2), 4: 1, 5: 7}, (5, [], [])),
        ]
        for name, ladder, (level, dips, thin) in cases:
            with self.subTest(name):
                got = balance.needs(rows({3: ladder}))[3]
                self.assertEqual((got["level"], got["dips"], got["thin"]), (level, dips, thin))


class Ladder(unittest.TestCase):
    def test_problems(self):
        clear = {1: {1: 8}, 2: {1: 2, 3: 7}, 3: {3: 0, 6: 8}}
        cases = [
            ("strictly rising, clear steps", clear, []),
            ("a tie", {1: {1: 8}, 2: {1: 8}}, ["chapter 2 needs level 1, not more than chapter 1 (1)"]),
            ("a chapter easier than the one before", {1: {1: 1, 4: 8}, 2: {1: 1, 2: 8, 4: 8}},
             ["chapter 2 needs level 2, not more than chapter 1 (4)"]),
            ("3 of 8 at the level before is not a clear step", {1: {1: 8}, 2: {1: 3, 2: 8}},
             ["chapter 2: won 3/8 at level 1 (chapter 1's need): not a clear step (at most 1 of 4)"]),
            ("the step not played", {1: {1: 8}, 2: {2: 8}},
             ["chapter 2: not played at level 1 (chapter 1's need), so its step is not measured"]),
            ("a chapter never won", {1: {1: 8}, 2: {1: 0, 30: 5}},
             ["chapter 2: not won in 3 of 4 runs at the top level tried"]),
        ]
        for name, table, expected in cases:
            with self.subTest(name):
                self.assertEqual(balance.ladder_problems(rows(table)), expected)

    def test_dips_and_thin_edges_are_named(self):
        problems = balance.ladder_problems(rows({1: {1: 8}, 2: {1: 0, 2: 6, 3: 4, 4: (3, 3)}}))
        self.assertEqual(len(problems), 2, problems)
        self.assertIn("won so at level 2 below its need 4", problems[0])
        self.assertIn("fewer than 8 runs at level 4", problems[1])


class Text(unittest.TestCase):
    def test_seeds_and_provenance(self):
        self.assertEqual(balance.seeds_text([3, 1, 2, 5, 7, 8, 2]), "1-3, 5, 7-8")
        runs = [{"commit": "abc1234", "tables_uncommitted": True, "config_matches": True},
                {"commit": "abc1234", "tables_uncommitted": True, "config_matches": True}]
        self.assertEqual(balance.provenance_text(runs),
                         "commit abc1234 with design/tables changed and not yet committed")
        runs = [{"commit": "abc1234", "tables_uncommitted": False, "config_matches": False}]
        self.assertIn("not made from those tables", balance.provenance_text(runs))


if __name__ == "__main__":
    unittest.main()
