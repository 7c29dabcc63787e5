"""Whole runs of `orvex-tallimar compare FOLDER FILE.ome [--checksums FILE]`
on the scan fixture medium after a scan saved its inventory and checksum
file (see e2e_support.py for how the runs are made)."""

import datetime
import os
import subprocess

import scan_test
from e2e_support import main, read_bytes


class Compared(scan_test.ScanFixture):
    def setUp(self):
        super().setUp()
        self.record = self.path("inventar.ome")
        self.sums = self.path("inventar.sha256")
        self.assertSucceeded(self.scan("--save", self.record, "--checksums", self.sums))
        self.today = datetime.date.today().strftime("%d.%m.%Y")
        self.files = len(scan_test.FIXTURE_FILES)

    def compare(self, *args, record=None):
        return self.command("compare", self.medium, record or self.record, *args)

    def write(self, name, data):
        with open(os.path.join(self.medium, name), "wb") as f:
            f.write(data)

    def test_an_unchanged_medium_differs_in_nothing(self):
        run = self.compare("--checksums", self.sums)
        self.assertStatus(run, 0)
        self.assertEqual(run.stdout, "Keine Unterschiede: %d Dateien im Inventar, %d auf dem Datenträger, Inhalt "
                                     "von %d mit Prüfsummen als gleich bestätigt.\n" % ((self.files,) * 3))
        self.assertEqual(run.stderr, "")

    def test_changes_are_listed_in_the_inventorys_order_with_a_summary(self):
        self.write("Daten/neu.txt", b"neu")
        os.remove(os.path.join(self.medium, "archiv.tar.gz"))
        self.write("Daten/a.txt", "zwölf Bytes und mehr".encode())  # 12 Byte before
        # The fixture's files are holes: the same size, but other bytes.
        self.write("Daten/Bericht (Entwurf), neu.doc", b"x" * 1536)
        # Touching changes the modification time, not the creation date the
        # inventory keeps; an inventory made on another day has another
        # date text, which is what the record is given here.
        os.utime(os.path.join(self.medium, "LIESMICH"))
        data = read_bytes(self.record)
        recorded = b"1.00\\_MB," + self.today.encode() + b",LIESMICH,"
        self.assertIn(recorded, data)
        with open(self.record, "wb") as f:
            f.write(data.replace(recorded, b"1.00\\_MB,01.02.2003,LIESMICH,"))

        def path(name):
            return self.medium_path(name)

        base = [
            "Geändert: %s – Größe 12 Byte → 21 Byte" % path("Daten/a.txt"),
            "Hinzugekommen: %s (3 Byte, %s)" % (path("Daten/neu.txt"), self.today),
            "Geändert: %s – Datum 01.02.2003 → %s" % (path("LIESMICH"), self.today),
            "Entfernt: %s (1024.00 KB, %s)" % (path("archiv.tar.gz"), self.today),
        ]
        run = self.compare()
        self.assertStatus(run, 1)
        self.assertEqual(run.stdout.splitlines(), base + [
            "Unterschiede: 1 hinzugekommen, 1 entfernt, 2 geändert (Größe 1, Datum 1); %d Dateien im Inventar, "
            "%d auf dem Datenträger." % (self.files, self.files)])

        run = self.compare("--checksums", self.sums)
        self.assertStatus(run, 1)
        self.assertEqual(run.stdout.splitlines(), [
            "Geändert: %s – Inhalt" % path("Daten/Bericht (Entwurf), neu.doc"),
            base[0] + ", Inhalt",
        ] + base[1:] + [
            "Unterschiede: 1 hinzugekommen, 1 entfernt, 3 geändert (Größe 1, Datum 1, Inhalt 2); %d Dateien im "
            "Inventar, %d auf dem Datenträger, Inhalt von 3 mit Prüfsummen als gleich bestätigt."
            % (self.files, self.files)])

    def test_a_comparison_that_cannot_be_made_exits_with_1_and_prints_no_list(self):
        data = read_bytes(self.record)
        cut = self.path("halb.ome")
        with open(cut, "wb") as f:
            f.write(data[:-20])
        cases = [
            ([self.medium, cut], "unvollständig"),
            ([self.medium, os.path.join(self.start, "MAT_DVInhalt.scl")], "kein Materialexport"),
            ([self.path("fehlt"), self.record], "Der Ordner %s" % self.path("fehlt")),
            ([self.medium, self.record, "--checksums", self.path("fehlt.sha256")], "fehlt.sha256"),
        ]
        for args, told in cases:
            with self.subTest(args=args):
                run = self.command("compare", *args)
                self.assertStatus(run, 1)
                self.assertEqual(run.stdout, "")
                self.assertIn(told, run.stderr)

    def test_wrong_usage_exits_with_2(self):
        for args in ([], [self.medium], [self.medium, self.record, "drittens"], [self.medium, self.record, "--checksums"],
                     [self.medium, self.record, "--save", "x"]):
            with self.subTest(args=args):
                run = self.command("compare", *args)
                self.assertStatus(run, 2)
                self.assertIn("orvex-tallimar: compare: ", run.stderr)
        run = self.command("compare", self.medium)
        self.assertIn("keine Datei angegeben", run.stderr)
        run = self.command("compare", self.medium, self.record, "drittens")
        self.assertIn("nur ein Ordner und eine Datei erlaubt: drittens", run.stderr)

    def test_touching_alone_changes_no_date_where_the_file_system_keeps_the_birth_time(self):
        name = os.path.join(self.medium, "LIESMICH")
        born = subprocess.run(["stat", "-c", "%W", name], capture_output=True, text=True, check=True).stdout.strip()
        if born in ("0", "-"):
            self.skipTest("this file system keeps no birth time")
        os.utime(name, (0, 0))
        run = self.compare()
        self.assertStatus(run, 0)


if __name__ == "__main__":
    main()
