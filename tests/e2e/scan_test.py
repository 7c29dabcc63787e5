"""Whole runs of `orvex-tallimar scan` on fixture trees (see e2e_support.py
for how they are run).

Each run gets a fresh temporary start directory and medium; the outputs are
read back with independent tools (xlrd for the workbook, pdfinfo and
pdftotext for the PDF) and with the program's own dump command for the
material export.
"""

import datetime
import os
import re
import shutil
import stat
import struct
import subprocess

import xlrd

from e2e_support import ProgramTest, main

# name below the medium -> size in bytes; sizes pick each unit of the size
# text, names the characters the material export must escape.
FIXTURE_FILES = {
    "Daten/Bericht (Entwurf), neu.doc": 1536,
    "Daten/Sub/c.txt": 5_000_000,
    "Daten/a.txt": 12,
    "LIESMICH": 1_048_576,
    ".profile": 0,
    "archiv.tar.gz": 1_048_575,
}
# Ordered by full path, byte by byte, as the scan orders them.
FIXTURE_ORDER = sorted(FIXTURE_FILES, key=lambda name: name.encode())
EXPECTED_SIZE = {
    "Daten/Bericht (Entwurf), neu.doc": "1.50 KB",
    "Daten/Sub/c.txt": "4.77 MB",
    "Daten/a.txt": "12 Byte",
    "LIESMICH": "1.00 MB",
    ".profile": "0 Byte",
    "archiv.tar.gz": "1024.00 KB",
}
EXPECTED_SPLIT = {
    "Daten/Bericht (Entwurf), neu.doc": ("Bericht (Entwurf), neu", ".doc"),
    "Daten/Sub/c.txt": ("c", ".txt"),
    "Daten/a.txt": ("a", ".txt"),
    "LIESMICH": ("LIESMICH", ""),
    ".profile": ("", ".profile"),
    "archiv.tar.gz": ("archiv.tar", ".gz"),
}
DRIVE_QUESTION = "liegt auf keinem Wechseldatenträger und keinem CD/DVD-Laufwerk (Laufwerk '/'). Trotzdem weiter?"


class ScanFixture(ProgramTest):
    """A start directory with the shipped data files and a medium folder."""

    def setUp(self):
        super().setUp()
        self.start = self.path("start")
        self.medium = self.path("medium")
        os.makedirs(self.start)
        for name in ("MAT_DVInhalt.scl", "Company.ini", "BookNo.ini", "logo.jpg"):
            shutil.copy(os.path.join(self.data_dir, name), self.start)
        for name, size in FIXTURE_FILES.items():
            full = os.path.join(self.medium, name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.truncate(size)

    def scan(self, *args, folder=None, yes=True):
        command = [self.program, "scan", folder or self.medium, "--start-dir", self.start]
        if yes:
            command.append("--yes")
        command += list(args)
        return self.run_program(command)

    def list_settings(self):
        with open(os.path.join(self.start, "MAT_DVInhalt.lst"), "rb") as f:
            data = f.read()
        self.assertEqual(data[:12], b"ListSettings")
        (count,) = struct.unpack("<i", data[12:16])
        self.assertEqual(len(data), 16 + 8 * count, "nothing but tag, count, order and widths")
        order = [int(data[16 + 4 * i:20 + 4 * i]) for i in range(count)]
        widths = list(struct.unpack("<%di" % count, data[16 + 4 * count:]))
        return order, widths

    def write_list_settings(self, order, widths):
        data = b"ListSettings" + struct.pack("<i", len(order))
        data += "".join("%04d" % entry for entry in order).encode()
        data += struct.pack("<%di" % len(widths), *widths)
        with open(os.path.join(self.start, "MAT_DVInhalt.lst"), "wb") as f:
            f.write(data)

    def medium_path(self, name):
        """The path text the inventory shows: below the mount point."""
        mount = os.path.realpath(self.medium)
        while not os.path.ismount(mount):
            mount = os.path.dirname(mount)
        full = os.path.join(os.path.realpath(self.medium), name)
        return full if mount == "/" else full[len(mount):]


class SavedInventory(ScanFixture):
    """One run with a level and a save of each form."""

    def setUp(self):
        super().setUp()
        self.run = self.scan("--level", "VS-NfD", "--save", self.path("inventar.ome"),
                             "--save", self.path("inventar.xls"), "--save", self.path("inventar.XLS"))
        self.assertSucceeded(self.run)

    def test_reports_the_volume_and_the_saves(self):
        self.assertIn(", %d Dateien" % len(FIXTURE_FILES), self.run.stdout)
        for name in ("inventar.ome", "inventar.xls", "inventar.XLS"):
            self.assertIn("Gespeichert: " + self.path(name), self.run.stdout)
        # The layout of the start directory served, so no hint about it.
        self.assertNotIn("eingebaute Layout", self.run.stderr)

    def test_a_missing_runtime_folder_is_not_reported(self):
        # Qt falls back to a folder of its own without XDG_RUNTIME_DIR; that
        # is nothing the user has to hear about.
        run = self.run_program([self.program, "scan", self.medium, "--start-dir", self.start, "--yes",
                                "--save", self.path("inventar.ome")], without=("XDG_RUNTIME_DIR",))
        self.assertSucceeded(run)
        self.assertNotIn("XDG_RUNTIME_DIR", run.stderr)

    def test_material_export_holds_every_file_in_scan_order(self):
        tree = self.dump(self.path("inventar.ome"))
        self.assertEqual(tree["keyword"], "ExportDVInhalt")
        files = [a["values"] for a in tree["attributes"] if a["name"] == "FILE"]
        today = datetime.date.today().strftime("%d.%m.%Y")
        expected = []
        for name in FIXTURE_ORDER:
            stem, extension = EXPECTED_SPLIT[name]
            # fileType, level, path, size, date, name, remark; files just
            # made were created today.
            expected.append([extension, "VS-NfD", self.medium_path(name), EXPECTED_SIZE[name], today, stem, ""])
        self.assertEqual(files, expected)
        header = tree["children"][0]
        self.assertEqual(header["keyword"], "HEADER")
        values = {a["name"]: a["values"] for a in header["attributes"]}
        volume = self.run.stdout.split("Datenträger: ")[1].split(",")[0]
        self.assertEqual(values["VOLUMENAME"], [volume])
        for name in ("CREATOR", "BOOKNO", "COPYNO", "REMARKS"):
            self.assertEqual(values[name], [""])

    def test_only_a_name_ending_exactly_in_xls_is_a_workbook(self):
        with open(self.path("inventar.XLS"), "rb") as f:
            self.assertTrue(f.read().startswith(b"ExportDVInhalt[1.0]"))
        with open(self.path("inventar.xls"), "rb") as f:
            self.assertEqual(f.read(8), b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", "an OLE2 compound file")

    def test_workbook_holds_the_list_in_display_order(self):
        book = xlrd.open_workbook(self.path("inventar.xls"))
        sheet = book.sheet_by_name("OrvexTallimar")
        self.assertEqual(sheet.row_values(0), ["Nr", "Bezeichnung", "Typ", "Pfad", "Größe", "Erstelltam",
                                               "Geheimhaltungsgrad", "Bemerkung"])
        self.assertEqual(sheet.nrows, 1 + len(FIXTURE_FILES))
        today = datetime.date.today().strftime("%d.%m.%Y")
        for row, name in enumerate(FIXTURE_ORDER, start=1):
            stem, extension = EXPECTED_SPLIT[name]
            self.assertEqual(sheet.row_values(row), ["%d." % row, stem, extension, self.medium_path(name),
                                                     EXPECTED_SIZE[name], today, "VS-NfD", ""])

    def test_workbook_columns_show_the_whole_paths(self):
        book = xlrd.open_workbook(self.path("inventar.xls"), formatting_info=True)
        sheet = book.sheet_by_name("OrvexTallimar")
        widths = {column: info.width / 256 for column, info in sheet.colinfo_map.items()}
        self.assertEqual(sorted(widths), list(range(8)), "every column has a width of its own")
        longest_path = max(len(self.medium_path(name)) for name in FIXTURE_ORDER)
        self.assertLess(longest_path, 78, "the fixture's paths fit below the widest column")
        self.assertGreaterEqual(widths[3], longest_path)
        self.assertLess(widths[0], widths[3])

    def test_list_settings_keep_the_fitted_columns(self):
        order, widths = self.list_settings()
        self.assertEqual(order, list(range(8)))
        # A4 portrait less 10 mm borders on either side: 19 000 layout
        # units, given out to the columns up to less than one per column.
        self.assertGreater(sum(widths), 19000 - 8)
        self.assertLessEqual(sum(widths), 19000)


def ini_values(path):
    """Every value of a data file (no section or key is needed here)."""
    with open(path, encoding="utf-8") as f:
        return [line.split("=", 1)[1].strip() for line in f if "=" in line and line.split("=", 1)[1].strip()]


class PrintedInventory(ScanFixture):
    """A medium of several pages printed into a PDF file."""

    MANY = 150

    def setUp(self):
        super().setUp()
        os.makedirs(os.path.join(self.medium, "Viele"))
        for i in range(self.MANY):
            with open(os.path.join(self.medium, "Viele", "Datei_%04d.txt" % i), "wb") as f:
                f.truncate(i * 100)
        self.pdf = self.path("inventar.pdf")
        self.run = self.scan("--pdf", self.pdf, "--level", "Geheim")
        self.assertSucceeded(self.run)

    def pdfinfo(self):
        out = subprocess.run(["pdfinfo", self.pdf], capture_output=True, text=True, check=True).stdout
        return dict(line.split(":", 1) for line in out.splitlines() if ":" in line)

    def page_text(self, page):
        return subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), self.pdf, "-"],
                              capture_output=True, text=True, check=True).stdout

    def test_pages_are_a4_portrait_and_numbered_in_the_footer(self):
        info = self.pdfinfo()
        self.assertIn("595 x 842 pts (A4)", info["Page size"])
        pages = int(info["Pages"])
        self.assertGreater(pages, 1)
        self.assertIn("Gedruckt: %s (%d Seiten)" % (self.pdf, pages), self.run.stdout)
        for page in range(1, pages + 1):
            self.assertIn("Seite %d von %d" % (page, pages), self.page_text(page))

    def test_every_page_shows_the_header_values(self):
        today = datetime.date.today().strftime("%d.%m.%Y")
        volume = self.run.stdout.split("Datenträger: ")[1].split(",")[0]
        values = [value for name in ("Company.ini", "BookNo.ini")
                  for value in ini_values(os.path.join(self.data_dir, name))]
        self.assertIn("Musterfirma Beispielhausen GmbH", values)
        for page in (1, int(self.pdfinfo()["Pages"])):
            text = self.page_text(page)
            for value in values + [volume, today, "Bestandsverzeichnis des Datenträgers"]:
                self.assertIn(value, text, "page %d" % page)

    def test_every_file_is_listed_once_with_its_size_and_level(self):
        pages = int(self.pdfinfo()["Pages"])
        lines = "".join(self.page_text(page) for page in range(1, pages + 1)).splitlines()
        for i in range(self.MANY):
            name = "Datei_%04d" % i
            found = [line for line in lines if " %s " % name in line]
            self.assertEqual(len(found), 1, name)
            # Columns narrower than their widest text wrap it (the paper
            # decides the widths), so the unit may stand on the next line.
            number = "%d" % (i * 100) if i * 100 < 1024 else "%.2f" % (i * 100 / 1024)
            self.assertIn(" %s" % number, found[0])
            self.assertIn("Geheim", found[0])
            self.assertIn(".txt", found[0])

    def test_every_page_carries_the_highest_level_at_its_top_and_bottom(self):
        pages = int(self.pdfinfo()["Pages"])
        for page in range(1, pages + 1):
            lines = [line.strip() for line in self.page_text(page).splitlines() if line.strip()]
            self.assertEqual(lines[0], "GEHEIM – amtlich geheim gehalten", "top of page %d" % page)
            self.assertEqual(lines[-1], "GEHEIM – amtlich geheim gehalten", "bottom of page %d" % page)

    def test_an_inventory_without_classified_files_carries_no_marking(self):
        pdf = self.path("offen.pdf")
        self.assertSucceeded(self.scan("--pdf", pdf, "--level", "Offen"))
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                              check=True).stdout
        lines = [line.strip() for line in text.splitlines() if line.strip()]
        self.assertNotIn("OFFEN", lines)
        self.assertFalse([line for line in lines if "GEHEIM" in line])

    def test_a_pdf_that_cannot_take_its_place_fails_and_keeps_what_is_there(self):
        blocked = self.path("blockiert.pdf")
        os.makedirs(os.path.join(blocked, "inhalt"))
        run = self.scan("--pdf", blocked, "--save", self.path("a.ome"))
        self.assertEqual(run.status, 1)
        self.assertNotEqual(run.stderr.strip(), "")
        self.assertTrue(os.path.isdir(os.path.join(blocked, "inhalt")))
        self.assertIn("Gespeichert: " + self.path("a.ome"), run.stdout)
        self.assertEqual(sorted(os.listdir(self.work)), ["a.ome", "blockiert.pdf", "inventar.pdf", "medium",
                                                         "start"])


class ReadablePages(ScanFixture):
    """Short values whole on paper beside long names and paths."""

    SHORT = 150
    LONG = 6
    LEVEL = "NATO-Restricted CCI"
    CAPTIONS = ["Nr.", "Bezeichnung", "Typ", "Pfad", "Größe", "Erstellt am", "Geheimhaltungsgrad", "Bemerkung"]

    def setUp(self):
        super().setUp()
        self.sizes = {}
        for i in range(self.SHORT):
            name = os.path.join("Viele", "Datei_%04d.txt" % i)
            self.write(name, i * 997)
        deep = os.path.join("Archiv", "2019", "Projekte", "abgeschlossen", "vertraulich")
        for i in range(self.LONG):
            stem = ("Abschlussbericht_der_Arbeitsgruppe_%02d_" % i) * 5
            self.write(os.path.join(deep, stem[:150] + ".docx"), 5000 + i)
        self.pdf = self.path("inventar.pdf")
        self.assertSucceeded(self.scan("--pdf", self.pdf, "--level", self.LEVEL))
        pages = int(subprocess.run(["pdfinfo", self.pdf], capture_output=True, text=True, check=True).stdout
                    .split("Pages:")[1].split()[0])
        self.pages = [subprocess.run(["pdftotext", "-layout", "-f", str(p), "-l", str(p), self.pdf, "-"],
                                     capture_output=True, text=True, check=True).stdout
                      for p in range(1, pages + 1)]

    def write(self, name, size):
        full = os.path.join(self.medium, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.truncate(size)
        self.sizes[name] = size

    @staticmethod
    def size_text(size):
        return "%d Byte" % size if size < 1024 else "%.2f KB" % (size / 1024)

    def test_numbers_sizes_dates_and_levels_stay_whole_on_one_line(self):
        lines = "\n".join(self.pages).splitlines()
        for i in range(self.SHORT):
            name = os.path.join("Viele", "Datei_%04d.txt" % i)
            date = datetime.date.fromtimestamp(os.stat(os.path.join(self.medium, name)).st_mtime)
            found = [line for line in lines if " Datei_%04d " % i in line]
            self.assertEqual(len(found), 1, name)
            self.assertRegex(found[0], r"^\s*\d+\. ", "the running number, whole")
            for value in (self.size_text(self.sizes[name]), date.strftime("%d.%m.%Y"), self.LEVEL):
                self.assertIn(" %s" % value, found[0], name)
        # Every row's number and level once, the long rows' too.
        numbers = sorted(int(line.split(".")[0]) for line in lines if re.match(r"^\s*\d+\. ", line))
        total = self.SHORT + self.LONG + len(FIXTURE_FILES)
        self.assertEqual(numbers, list(range(1, total + 1)))
        self.assertEqual(sum(line.count(self.LEVEL) for line in lines), total)

    def test_every_caption_is_whole_or_hyphenated_on_every_page(self):
        # A caption may break at a hyphenation point of the word list, its
        # pieces one below the other in its column; none is ever cut.
        self.assertGreater(len(self.pages), 1)
        for number, text in enumerate(self.pages, 1):
            lines = text.splitlines()
            first = [i for i, line in enumerate(lines) if re.match(r"^\s*Nr\. +Bezeichnung ", line)]
            self.assertEqual(len(first), 1, "page %d" % number)
            # The caption row ends where the first row (its running number) begins.
            header = []
            for line in lines[first[0]:first[0] + 8]:
                if header and re.match(r"^\s*\d+\. ", line):
                    break
                header.append(line)
            positions = []
            for caption in self.CAPTIONS:
                at = re.search(r"(?<!\S)%s" % re.escape(caption[:2]), header[0][positions[-1] if positions else 0:])
                self.assertIsNotNone(at, "page %d: %s" % (number, caption))
                positions.append(at.start() + (positions[-1] if positions else 0))
            for k, caption in enumerate(self.CAPTIONS):
                end = positions[k + 1] if k + 1 < len(positions) else None
                joined = ""
                for line in header:
                    piece = line[positions[k]:end].strip()
                    if not piece:
                        break
                    joined = joined[:-1] + piece if joined.endswith("-") else (joined + " " + piece).strip()
                self.assertEqual(joined, caption, "page %d: %s" % (number, header))
            self.assertEqual(positions, sorted(positions), "page %d" % number)


class ListSettingsOfThePreviousWindow(ScanFixture):
    def test_the_next_run_starts_with_the_saved_order_and_widths_of_its_own(self):
        # Widths fitted to this medium with no settings of an earlier run.
        self.assertSucceeded(self.scan())
        _, fitted = self.list_settings()
        # The path first, then the running number; widths of another medium.
        order = [3, 0, 1, 2, 4, 5, 6, 7]
        widths = [1000, 2000, 1500, 7777, 1500, 1800, 2000, 1423]
        self.write_list_settings(order, widths)
        self.assertSucceeded(self.scan("--save", self.path("a.xls")))
        sheet = xlrd.open_workbook(self.path("a.xls")).sheet_by_index(0)
        self.assertEqual(sheet.row_values(0)[:3], ["Pfad", "Nr", "Bezeichnung"])
        self.assertEqual(sheet.row_values(1)[:2], [self.medium_path(FIXTURE_ORDER[0]), "1."])
        self.assertEqual(self.list_settings(), (order, fitted))
        self.assertNotEqual(fitted, widths)

    def test_a_foreign_file_is_told_and_replaced(self):
        with open(os.path.join(self.start, "MAT_DVInhalt.lst"), "wb") as f:
            f.write(b"Etwas anderes als Listeneinstellungen")
        run = self.scan()
        self.assertSucceeded(run)
        self.assertIn("Die Datei enthält keine Listeneinstellungen", run.stderr)
        order, _ = self.list_settings()
        self.assertEqual(order, list(range(8)))


class WithoutLayoutFile(ScanFixture):
    def test_the_built_in_layout_serves_and_says_so(self):
        os.remove(os.path.join(self.start, "MAT_DVInhalt.scl"))
        run = self.scan("--save", self.path("a.xls"))
        self.assertSucceeded(run)
        self.assertIn("MAT_DVInhalt.scl fehlt; das eingebaute Layout", run.stderr)
        sheet = xlrd.open_workbook(self.path("a.xls")).sheet_by_index(0)
        self.assertEqual(sheet.ncols, 8)
        self.assertEqual(sheet.nrows, 1 + len(FIXTURE_FILES))


class EmptyMedium(ScanFixture):
    def test_an_empty_folder_gives_the_header_only(self):
        empty = self.path("leer")
        os.makedirs(empty)
        run = self.scan("--save", self.path("a.ome"), "--save", self.path("a.xls"), folder=empty)
        self.assertSucceeded(run)
        self.assertIn(", 0 Dateien", run.stdout)
        tree = self.dump(self.path("a.ome"))
        self.assertEqual(tree["attributes"], [])
        self.assertEqual([c["keyword"] for c in tree["children"]], ["HEADER"])
        self.assertEqual(xlrd.open_workbook(self.path("a.xls")).sheet_by_index(0).nrows, 1)


class DriveQuestion(ScanFixture):
    def test_a_fixed_disk_is_refused_without_yes(self):
        # Temporary folders lie on a fixed disk or in memory, never on a
        # removable medium.
        run = self.scan("--save", self.path("a.ome"), yes=False)
        self.assertEqual(run.status, 1)
        self.assertIn(DRIVE_QUESTION, run.stderr)
        self.assertIn("--yes", run.stderr)
        self.assertFalse(os.path.exists(self.path("a.ome")))
        self.assertFalse(os.path.exists(os.path.join(self.start, "MAT_DVInhalt.lst")))

    def test_yes_answers_the_question(self):
        run = self.scan("--save", self.path("a.ome"))
        self.assertSucceeded(run)
        self.assertIn(DRIVE_QUESTION + " Ja", run.stderr)


class WrongUsage(ScanFixture):
    def test_usage_errors_exit_with_2_and_write_nothing(self):
        cases = {
            "no folder": [self.program, "scan"],
            "unknown option": [self.program, "scan", self.medium, "--bunt"],
            "save without a name": [self.program, "scan", self.medium, "--save"],
            "two folders": [self.program, "scan", self.medium, self.start],
            "level twice": [self.program, "scan", self.medium, "--level", "A", "--level", "B"],
            "start directory twice": [self.program, "scan", self.medium, "--start-dir", "a", "--start-dir", "b"],
            "empty save name": [self.program, "scan", self.medium, "--save", ""],
        }
        for what, command in cases.items():
            with self.subTest(what):
                run = self.run_program(command + ["--save", self.path("a.ome")])
                self.assertEqual(run.status, 2, run.stderr)
                self.assertIn("orvex-tallimar: scan:", run.stderr)
                self.assertFalse(os.path.exists(self.path("a.ome")))

    def test_help_names_the_scan_command(self):
        run = self.run_program([self.program, "--help"])
        self.assertEqual(run.status, 0)
        self.assertIn("orvex-tallimar scan FOLDER", run.stdout)


class Failures(ScanFixture):
    def test_missing_folders_fail_with_a_message(self):
        # A link that points at itself exists, but nothing behind it can be
        # looked at: that is no missing folder.
        loop = self.path("schleife")
        os.symlink(loop, loop)
        cases = {
            "start directory behind a link loop": ([self.medium, "--start-dir", loop],
                                                   "Das Startverzeichnis " + loop + " kann nicht gelesen werden"),
            "missing medium": ([self.path("fehlt")], "Der Ordner " + self.path("fehlt") + " ist nicht vorhanden"),
            "medium is a file": ([os.path.join(self.medium, "LIESMICH")], "ist kein Ordner"),
            "missing start directory": ([self.medium, "--start-dir", self.path("fehlt")],
                                        "Das Startverzeichnis " + self.path("fehlt") + " ist nicht vorhanden"),
            "target folder missing": ([self.medium, "--save", self.path("fehlt", "a.ome")],
                                      "der Ordner " + self.path("fehlt") + "/ ist nicht vorhanden"),
        }
        for what, (args, message) in cases.items():
            with self.subTest(what):
                run = self.run_program([self.program, "scan", "--yes"] + args)
                self.assertEqual(run.status, 1, run.stderr)
                self.assertIn(message, run.stderr)
                self.assertEqual(run.stdout, "")

    def test_a_save_that_cannot_replace_its_target_fails_and_keeps_it(self):
        # A folder stands where the file should go: the save cannot rename
        # over it, the other saves still happen and nothing is left behind.
        blocked = self.path("blockiert.ome")
        os.makedirs(os.path.join(blocked, "inhalt"))
        blocked_xls = self.path("blockiert.xls")
        os.makedirs(blocked_xls)
        run = self.scan("--save", blocked, "--save", blocked_xls, "--save", self.path("gut.ome"))
        self.assertEqual(run.status, 1)
        self.assertNotEqual(run.stderr.strip(), "")
        self.assertTrue(os.path.isdir(os.path.join(blocked, "inhalt")))
        self.assertTrue(os.path.isdir(blocked_xls))
        self.assertIn("Gespeichert: " + self.path("gut.ome"), run.stdout)
        self.assertEqual(sorted(os.listdir(self.work)), ["blockiert.ome", "blockiert.xls", "gut.ome", "medium",
                                                         "start"])

    def test_unreadable_folders_are_named_and_the_rest_is_listed(self):
        if os.geteuid() == 0:
            self.skipTest("root reads closed folders")
        closed = os.path.join(self.medium, "Daten", "Sub")
        os.chmod(closed, 0)
        self.addCleanup(os.chmod, closed, 0o755)
        run = self.scan("--save", self.path("a.ome"))
        self.assertSucceeded(run)
        self.assertIn("Ein Ordner konnte nicht gelesen werden", run.stderr)
        self.assertIn(closed, run.stderr)
        self.assertIn(", %d Dateien" % (len(FIXTURE_FILES) - 1), run.stdout)

    def test_list_settings_that_cannot_be_written_fail_at_the_end(self):
        # The saves have happened; only the window's settings are lost.
        os.makedirs(os.path.join(self.start, "MAT_DVInhalt.lst", "inhalt"))
        run = self.scan("--save", self.path("a.ome"))
        self.assertEqual(run.status, 1)
        self.assertIn("Gespeichert: " + self.path("a.ome"), run.stdout)
        self.assertIn("MAT_DVInhalt.lst", run.stderr)
        self.assertTrue(os.path.isdir(os.path.join(self.start, "MAT_DVInhalt.lst", "inhalt")))

class HostileTargetsAndTrees(ScanFixture):
    """Save targets that must not be replaced, links as targets, long names,
    deep trees and data files that are no files."""

    def material_files(self, path):
        return [a["values"] for a in self.dump(path)["attributes"] if a["name"] == "FILE"]

    def test_targets_that_are_no_regular_files_are_refused_and_kept(self):
        # A device through a link (the system's /dev/null itself) and FIFOs
        # were replaced by regular files and reported as saved.
        os.makedirs(self.path("d"))
        null = self.path("d", "null")
        os.symlink("/dev/null", null)
        fifos = [self.path("f.ome"), self.path("f.xls")]
        for fifo in fifos:
            os.mkfifo(fifo)
        run = self.scan("--save", null, "--save", fifos[0], "--save", fifos[1], "--save", self.path("gut.ome"))
        self.assertEqual(run.status, 1, run.stderr)
        for target, kind in ((null, "eine Gerätedatei"), (fifos[0], "eine benannte Pipe"), (fifos[1], "eine benannte Pipe")):
            self.assertNotIn("Gespeichert: " + target + "\n", run.stdout)
            self.assertRegex(run.stderr, re.escape(target) + " konnte nicht geschrieben werden: " + kind + ", keine gewöhnliche Datei")
        self.assertIn("Gespeichert: " + self.path("gut.ome"), run.stdout)
        self.assertEqual(os.readlink(null), "/dev/null")
        for fifo in fifos:
            self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assertEqual(sorted(os.listdir(self.path("d"))), ["null"])
        self.assertEqual(sorted(os.listdir(self.work)), ["d", "f.ome", "f.xls", "gut.ome", "medium", "start"])

    def test_a_write_protected_target_is_refused(self):
        if os.geteuid() == 0:
            self.skipTest("root may write every file; the unit tests check this as another user")
        target = self.path("alt.ome")
        with open(target, "w") as f:
            f.write("alt")
        os.chmod(target, 0o444)
        run = self.scan("--save", target)
        self.assertEqual(run.status, 1)
        self.assertIn("Zugriff verweigert", run.stderr)
        with open(target) as f:
            self.assertEqual(f.read(), "alt")

    def test_a_link_as_target_saves_into_the_file_it_points_to(self):
        os.makedirs(self.path("ablage"))
        real = self.path("ablage", "inventar.ome")
        with open(real, "w") as f:
            f.write("alt")
        os.chmod(real, 0o640)
        link = self.path("inventar.ome")
        os.symlink("ablage/inventar.ome", link)
        run = self.scan("--save", link)
        self.assertSucceeded(run)
        self.assertEqual(os.readlink(link), "ablage/inventar.ome")
        self.assertEqual(os.stat(real).st_mode & 0o777, 0o640)
        self.assertEqual(len(self.material_files(real)), len(FIXTURE_FILES))
        self.assertEqual(sorted(os.listdir(self.path("ablage"))), ["inventar.ome"])

    def test_a_name_of_244_characters_saves(self):
        target = self.path("n" * 240 + ".ome")
        run = self.scan("--save", target)
        self.assertSucceeded(run)
        self.assertIn("Gespeichert: " + target, run.stdout)
        self.assertEqual(len(self.material_files(target)), len(FIXTURE_FILES))

    def test_every_file_of_a_tree_deeper_than_path_max_is_listed(self):
        # 40 levels of 210-character names: paths of over 8 000 characters.
        # Half the files were missing, named on standard error only.
        deep = self.path("tief")
        os.makedirs(deep)
        fd = os.open(deep, os.O_RDONLY)
        names = []
        for level in range(40):
            name = "datei-%d.txt" % level
            os.close(os.open(name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd))
            names.append(name)
            folder = ("ordner-%d-" % level).ljust(210, "x")
            os.mkdir(folder, dir_fd=fd)
            inner = os.open(folder, os.O_RDONLY, dir_fd=fd)
            os.close(fd)
            fd = inner
        os.close(fd)
        run = self.scan("--save", self.path("tief.ome"), folder=deep)
        self.assertSucceeded(run)
        self.assertIn(", 40 Dateien", run.stdout)
        self.assertNotIn("nicht gelesen", run.stderr)
        files = self.material_files(self.path("tief.ome"))
        self.assertEqual(sorted(f[5] + f[0] for f in files), sorted(names))
        self.assertGreater(max(len(f[2]) for f in files), 8000)

    def test_data_files_that_are_fifos_read_as_missing(self):
        # Each of them used to stop the program for good.
        for name in ("MAT_DVInhalt.scl", "Company.ini", "BookNo.ini", "logo.jpg"):
            os.remove(os.path.join(self.start, name))
            os.mkfifo(os.path.join(self.start, name))
        run = self.scan("--save", self.path("a.ome"), "--pdf", self.path("a.pdf"))
        self.assertSucceeded(run)
        self.assertIn("Gespeichert: " + self.path("a.ome"), run.stdout)
        self.assertIn("Gedruckt: " + self.path("a.pdf"), run.stdout)


if __name__ == "__main__":
    main()
