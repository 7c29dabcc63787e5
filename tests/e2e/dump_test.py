"""Whole runs of `orvex-tallimar dump` on small script files (see
e2e_support.py for how they are run).

The command prints the tree as JSON on standard output and "result N", the
reader's result code, on standard error; any result other than 0 exits with
1, wrong usage with 2.

data/dump.scl: an export with one attribute whose values need the escapes of
the text form, one attachment carrying an attribute of its own and its data
block, and one child object. data/dump.json: its tree as the command prints
it. data/dump-error.scl: an object whose fourth line is neither object nor
attribute nor attachment.
"""

import json
import os

from e2e_support import ProgramTest, main, read_bytes


class Trees(ProgramTest):
    def test_the_tree_is_printed_and_saved_with_its_attachment(self):
        expected = read_bytes(self.fixture("dump.json")).decode("utf-8")
        run = self.command("dump", self.fixture("dump.scl"), "--save", self.path("saved.scl"))
        self.assertSucceeded(run)
        self.assertEqual(run.stdout, expected)
        self.assertIn("result 0", run.stderr)

        # The saved copy holds the same tree, attachment included: its data
        # ("ABC" and more) and the directory of the attachments after it.
        run = self.command("dump", self.path("saved.scl"))
        self.assertSucceeded(run)
        self.assertEqual(run.stdout, expected)
        self.assertRegex(read_bytes(self.path("saved.scl")).decode("latin-1"),
                         r"414243[0-9A-F]+0000000100000000<AB>\Z")

    def test_a_syntax_error_gives_result_1_and_what_was_read_before_it(self):
        run = self.command("dump", self.fixture("dump-error.scl"))
        self.assertStatus(run, 1)
        self.assertIn("result 1", run.stderr)
        self.assertIn("trace: line 4: Weder Objekt noch Attribut noch Binary gefunden", run.stderr)
        tree = json.loads(run.stdout)
        self.assertEqual(tree["keyword"], "Export")
        self.assertEqual(tree["attributes"], [{"name": "A", "values": ["1"]}])

    def test_a_missing_file_gives_result_minus_1(self):
        run = self.command("dump", self.path("fehlt.scl"))
        self.assertStatus(run, 1)
        self.assertIn("result -1\n", run.stderr)

    def test_what_is_no_regular_file_is_refused_at_once(self):
        # /dev/zero used to be read without end until memory ran out.
        for command in ("dump", "layout"):
            with self.subTest(command):
                run = self.command(command, "/dev/zero")
                self.assertStatus(run, 1)
                self.assertIn("-1", run.stdout + run.stderr)


class WrongUsage(ProgramTest):
    def test_usage_errors_exit_with_2_and_save_nothing(self):
        tree = self.fixture("dump.scl")
        cases = {
            "no file": [],
            "save without a name": [tree, "--save"],
            "unknown option": [tree, "--bogus"],
            "two files": [tree, tree],
            "save twice": [tree, "--save", self.path("a.scl"), "--save", self.path("b.scl")],
        }
        for what, args in cases.items():
            with self.subTest(what):
                run = self.command("dump", *args)
                self.assertStatus(run, 2)
                self.assertEqual(run.stdout, "")
                self.assertIn("orvex-tallimar: dump:", run.stderr)
        self.assertEqual(os.listdir(self.work), [])


if __name__ == "__main__":
    main()
