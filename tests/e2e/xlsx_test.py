"""Whole runs of `orvex-tallimar scan --save NAME.xlsx` read back with
openpyxl (Debian's python3-openpyxl), cell by cell and with the cells' types
(see e2e_support.py for how the runs are made)."""

import datetime
import os

import openpyxl

import scan_test
from e2e_support import main

CAPTIONS = ["Nr.", "Bezeichnung", "Typ", "Pfad", "Größe", "Erstellt am", "Geheimhaltungsgrad", "Bemerkung",
            "Größe (Byte)"]


class TypedWorkbook(scan_test.ScanFixture):
    def setUp(self):
        super().setUp()
        # A name with umlauts beside the fixture's names with brackets and
        # commas.
        with open(os.path.join(self.medium, "Daten", "Übersicht für Prüfer.pdf"), "wb") as f:
            f.truncate(2048)
        self.files = dict(scan_test.FIXTURE_FILES, **{"Daten/Übersicht für Prüfer.pdf": 2048})
        self.order = sorted(self.files, key=lambda name: name.encode())

    def load(self, name):
        return openpyxl.load_workbook(self.path(name))

    def test_every_cell_with_its_type_and_the_caption_row_bold_frozen_and_filtered(self):
        run = self.scan("--level", "VS-NfD", "--save", self.path("inventar.xlsx"), "--save", self.path("b.XLSX"))
        self.assertSucceeded(run)
        self.assertIn("Gespeichert: " + self.path("inventar.xlsx"), run.stdout)
        book = self.load("inventar.xlsx")
        self.assertEqual(book.sheetnames, ["OrvexTallimar"])
        sheet = book["OrvexTallimar"]
        self.assertEqual([c.value for c in sheet[1]], CAPTIONS)
        self.assertTrue(all(c.font.b for c in sheet[1]))
        self.assertEqual(sheet.freeze_panes, "A2")
        self.assertEqual(sheet.auto_filter.ref, "A1:I%d" % (len(self.files) + 1))
        self.assertEqual(sheet.max_row, len(self.files) + 1)

        today = datetime.date.today()
        sizes = dict(scan_test.EXPECTED_SIZE, **{"Daten/Übersicht für Prüfer.pdf": "2.00 KB"})
        splits = dict(scan_test.EXPECTED_SPLIT, **{"Daten/Übersicht für Prüfer.pdf": ("Übersicht für Prüfer", ".pdf")})
        for number, name in enumerate(self.order, start=1):
            with self.subTest(name=name):
                row = sheet[number + 1]
                stem, extension = splits[name]
                self.assertEqual(row[0].value, number)
                self.assertEqual(row[0].data_type, "n")
                self.assertEqual(row[1].value, stem or None)
                self.assertEqual(row[2].value, extension or None)
                self.assertEqual(row[3].value, self.medium_path(name))
                self.assertEqual(row[4].value, sizes[name])
                self.assertEqual(row[5].data_type, "d")
                self.assertEqual(row[5].value.date(), today)
                self.assertEqual(row[5].number_format, "dd.mm.yyyy")
                self.assertEqual(row[6].value, "VS-NfD")
                self.assertIsNone(row[7].value)
                self.assertEqual(row[8].value, self.files[name])
                self.assertIsInstance(row[8].value, int)
        # The path column is wide enough for the paths, the number column
        # is not as wide.
        self.assertGreater(sheet.column_dimensions["D"].width, 30)
        self.assertLess(sheet.column_dimensions["A"].width, 10)
        # Any case of the ending gives the same workbook.
        self.assertEqual([c.value for c in self.load("b.XLSX")["OrvexTallimar"][1]], CAPTIONS)

    def test_a_value_longer_than_a_cell_takes_is_cut_and_said(self):
        level = "Geheim " + "ü" * 39_993
        run = self.scan("--level", level, "--save", self.path("lang.xlsx"))
        self.assertSucceeded(run)
        self.assertIn("auf 32767 Zeichen gekürzt", run.stdout + run.stderr)
        sheet = self.load("lang.xlsx")["OrvexTallimar"]
        self.assertEqual(sheet.cell(row=2, column=7).value, level[:32767])

    def test_an_empty_medium_gives_the_caption_row_alone(self):
        empty = self.path("leer")
        os.makedirs(empty)
        run = self.scan("--save", self.path("leer.xlsx"), folder=empty)
        self.assertSucceeded(run)
        sheet = self.load("leer.xlsx")["OrvexTallimar"]
        self.assertEqual(sheet.max_row, 1)
        self.assertEqual([c.value for c in sheet[1]], CAPTIONS)


if __name__ == "__main__":
    main()
