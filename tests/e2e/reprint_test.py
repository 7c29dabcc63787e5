"""Whole runs of `orvex-tallimar reprint FILE.ome`: a material export saved
by scan read back, saved again and printed (see e2e_support.py for how the
runs are made)."""

import os
import shutil
import subprocess

import openpyxl

import scan_test
from e2e_support import main, read_bytes

# Names beside the scan fixture's brackets and commas: every other character
# the material export escapes, umlauts, and a back-slash.
MORE_FILES = {
    "Daten/Übersicht {März} [v2] \"final\".txt": 700,
    "Daten/Sub/Ende mit Blank .txt": 3,
    "back\\slash;semi.txt": 2048,
}


class Reprinted(scan_test.ScanFixture):
    def setUp(self):
        super().setUp()
        for name, size in MORE_FILES.items():
            with open(os.path.join(self.medium, name), "wb") as f:
                f.truncate(size)
        self.files = dict(scan_test.FIXTURE_FILES, **MORE_FILES)
        self.record = self.path("inventar.ome")
        self.assertSucceeded(self.scan("--level", "VS-NfD", "--save", self.record))

    def reprint(self, *args, file=None):
        return self.command("reprint", file or self.record, "--start-dir", self.start, *args)

    def test_saved_again_unchanged_it_gives_the_same_bytes(self):
        again = self.path("wieder.ome")
        run = self.reprint("--save", again)
        self.assertSucceeded(run)
        self.assertIn(", %d Dateien\n" % len(self.files), run.stdout)
        self.assertIn("Gespeichert: " + again, run.stdout)
        self.assertEqual(read_bytes(again), read_bytes(self.record))
        # The column order is kept as after a scan.
        self.assertTrue(os.path.isfile(os.path.join(self.start, "MAT_DVInhalt.lst")))

    def test_the_pages_carry_the_start_directorys_header_and_every_file(self):
        pdf = self.path("wieder.pdf")
        self.assertSucceeded(self.reprint("--pdf", pdf))
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                              check=True).stdout
        for value in scan_test.ini_values(os.path.join(self.data_dir, "Company.ini")):
            self.assertIn(value, text)
        # Every file once with its level; the short level is never wrapped.
        self.assertEqual(text.count("VS-NfD"), len(self.files))
        for stem in ("LIESMICH", "archiv.tar", "Übersicht", "back\\slash;semi"):
            self.assertIn(stem, text)
        lines = [line.strip() for line in text.splitlines() if line.strip()]
        self.assertEqual(lines[0], "VS – NUR FÜR DEN DIENSTGEBRAUCH", "the marking of the highest level read back")

    def test_the_typed_workbook_has_exact_sizes_only_where_the_record_kept_them(self):
        book = self.path("wieder.xlsx")
        self.assertSucceeded(self.reprint("--save", book))
        sheet = openpyxl.load_workbook(book)["OrvexTallimar"]
        self.assertEqual(sheet.cell(row=1, column=9).value, "Größe (Byte)")
        paths = {self.medium_path(name): size for name, size in self.files.items()}
        for row in sheet.iter_rows(min_row=2, values_only=True):
            size = paths.pop(row[3])
            with self.subTest(path=row[3]):
                # "1.50 KB" in the record does not say how many bytes.
                self.assertEqual(row[8], size if size < 1024 else None)
        self.assertEqual(paths, {})

    def test_a_file_cut_short_or_of_another_kind_opens_nothing(self):
        data = read_bytes(self.record)
        cut = self.path("halb.ome")
        with open(cut, "wb") as f:
            f.write(data[:len(data) * 2 // 3])
        layout = os.path.join(self.start, "MAT_DVInhalt.scl")
        for name, told in ((cut, "unvollständig"), (layout, "Skriptdatei der Art „ScriptList“"),
                           (self.path("fehlt.ome"), "nicht vorhanden")):
            with self.subTest(file=name):
                out = self.path("neu.ome")
                run = self.reprint("--save", out, "--pdf", self.path("neu.pdf"), file=name)
                self.assertStatus(run, 1)
                self.assertIn(name + " kann nicht als Inventar geöffnet werden: ", run.stderr)
                self.assertIn(told, run.stderr)
                self.assertFalse(os.path.exists(out))
                self.assertFalse(os.path.exists(self.path("neu.pdf")))

    def test_wrong_usage_exits_with_2(self):
        for args in ([], [self.record, "zwei.ome"], [self.record, "--save"], [self.record, "--level", "x"]):
            with self.subTest(args=args):
                run = self.command("reprint", *args)
                self.assertStatus(run, 2)
                self.assertIn("orvex-tallimar: reprint: ", run.stderr)

    def test_a_missing_start_directory_fails_before_anything_is_read(self):
        shutil.rmtree(self.start)
        run = self.reprint("--save", self.path("neu.ome"))
        self.assertStatus(run, 1)
        self.assertIn("Startverzeichnis", run.stderr)
        self.assertFalse(os.path.exists(self.path("neu.ome")))


if __name__ == "__main__":
    main()
