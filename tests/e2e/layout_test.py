"""Whole runs of `orvex-tallimar layout` (see e2e_support.py for how they are
run): the shipped layout, list archives, result codes, trace lines and usage
errors.

The first line of standard output is the loader's result code; any result
other than 0 exits with 1, wrong usage with 2.
"""

import os
import re

from e2e_support import ProgramTest, main, read_bytes


class SavedLayout(ProgramTest):
    def test_the_shipped_layout_saves_back_to_the_very_same_bytes(self):
        shipped = os.path.join(self.data_dir, "MAT_DVInhalt.scl")
        run = self.command("layout", shipped, "--save", self.path("first.scl"))
        self.assertSucceeded(run)
        self.assertEqual(run.stdout, "0\n")
        self.assertEqual(run.stderr, "")
        self.assertEqual(read_bytes(self.path("first.scl")), read_bytes(shipped))
        # A second round changes nothing either.
        run = self.command("layout", self.path("first.scl"), "--save", self.path("second.scl"))
        self.assertSucceeded(run)
        self.assertEqual(run.stdout, "0\n")
        self.assertEqual(read_bytes(self.path("second.scl")), read_bytes(shipped))


class ResultCodes(ProgramTest):
    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)
        return self.path(name)

    def test_a_trace_line_carries_the_script_line_and_leaves_the_result(self):
        traced = self.write("traced.scl", "ScriptList[1.0]\n{\nPapersettings[1.0]\n{\nPageBorder(1,2,3);\n}\n}\n")
        run = self.command("layout", traced)
        self.assertSucceeded(run)
        self.assertEqual(run.stdout, "0\n")
        self.assertIn("trace: line 5: Unbekannte Menge Parameter", run.stderr)

    def test_a_failed_load_or_save_exits_with_1_and_saves_nothing(self):
        shipped = os.path.join(self.data_dir, "MAT_DVInhalt.scl")
        export = self.write("export.ome", "ExportDVInhalt[1.0]\n{\n}\n")
        unwritable = self.path("fehlt", "ordner", "out.scl")
        cases = {
            # result, message on standard error (None: none required)
            "missing file": ([self.path("fehlt.scl")], "-1", None),
            "a material export is no layout": ([export, "--save", self.path("never.scl")], "2",
                                               "keine gültige Listenbeschreibung"),
            "target folder missing": ([shipped, "--save", unwritable], "0",
                                      "konnte nicht unter " + unwritable + " gespeichert werden"),
        }
        for what, (args, result, message) in cases.items():
            with self.subTest(what):
                run = self.command("layout", *args)
                self.assertStatus(run, 1)
                self.assertEqual(run.stdout, result + "\n")
                if message:
                    self.assertIn(message, run.stderr)
        self.assertFalse(os.path.exists(self.path("never.scl")))
        self.assertFalse(os.path.exists(self.path("fehlt")))


class WrongUsage(ProgramTest):
    def test_usage_errors_exit_with_2_and_save_nothing(self):
        shipped = os.path.join(self.data_dir, "MAT_DVInhalt.scl")
        cases = {
            "no file": [],
            "save without a name": [shipped, "--save"],
            "unknown option": [shipped, "--unknown"],
            "two files": [shipped, shipped],
            "save twice": [shipped, "--save", self.path("a.scl"), "--save", self.path("b.scl")],
        }
        for what, args in cases.items():
            with self.subTest(what):
                run = self.command("layout", *args)
                self.assertStatus(run, 2)
                self.assertEqual(run.stdout, "")
                self.assertIn("orvex-tallimar: layout:", run.stderr)
        self.assertEqual(os.listdir(self.work), [])


class ListArchives(ProgramTest):
    """The layout command on list archives, whose parts are copied to
    temporary files while they load.

    nested.lar: an archive with empty column state texts whose layout part is
    an archive again; the inner one holds a layout of three columns ("Spalte
    0" to "Spalte 2", fields Feld0_IDV to Feld2_IDV), a row table with the
    captions "Nr", "Dateiname", "Typ" and two rows, the visibility text "101"
    and the order text "000200000001". The outer data part is the same row
    table.
    empty-layout.lar: an archive whose layout part is empty.
    """

    def setUp(self):
        super().setUp()
        self.tmp = self.path("tmp")
        os.makedirs(self.tmp)

    def layout(self, *args):
        """Runs the command with its temporary files in self.tmp and checks
        that none is left behind."""
        run = self.command("layout", *args, env={"TMPDIR": self.tmp})
        self.assertEqual(os.listdir(self.tmp), [], "temporary files left behind")
        return run

    def test_a_nested_archive_gives_the_inner_columns_with_the_captions_of_its_rows(self):
        run = self.layout(self.fixture("nested.lar"), "--save", self.path("loaded.scl"))
        self.assertSucceeded(run)
        self.assertEqual(run.stdout, "0\n")
        self.assertEqual(run.stderr, "")
        # The middle column hidden by the visibility text "101".
        with open(self.path("loaded.scl"), encoding="utf-8") as f:
            saved = f.read()
        self.assertEqual(re.findall(r"Visible\(([A-Z]+)\)", saved), ["TRUE", "FALSE", "TRUE"])
        paper_list = [c for c in self.dump(self.path("loaded.scl"))["children"] if c["keyword"] == "PaperList"]
        self.assertEqual(len(paper_list), 1)
        headers = []
        for header in paper_list[0]["children"]:
            if header["keyword"] == "ListHeader":
                values = {a["name"]: a["values"] for a in header["attributes"]}
                headers.append((values["Name"], values["Text"], values["Visible"]))
        self.assertEqual(headers, [(["Feld0_IDV"], ["Nr"], ["TRUE"]),
                                   (["Feld1_IDV"], ["Dateiname"], ["FALSE"]),
                                   (["Feld2_IDV"], ["Typ"], ["TRUE"])])

    def test_an_empty_layout_part_is_no_list_description(self):
        run = self.layout(self.fixture("empty-layout.lar"))
        self.assertStatus(run, 1)
        self.assertEqual(run.stdout, "2\n")
        # The message names the temporary file the part was copied to.
        self.assertRegex(run.stderr, "Die Datei " + re.escape(self.tmp) + "/LST[^\n]* ist keine gültige "
                                     "Listenbeschreibung")


if __name__ == "__main__":
    main()
