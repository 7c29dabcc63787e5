"""The inventory's PDF drawn on several threads against the one drawn on one.

`orvex-tallimar scan FOLDER --yes --pdf FILE` draws the pages on as many
threads as ORVEX_PRINT_THREADS says (else one per core), each thread its run
of pages into a part file, and joins the parts. The pages must be the very
same as those of a single thread: every page is compared as a picture
(pdftoppm at 100 dpi) and as text (pdftotext), and the document information
too.
"""

import hashlib
import os
import re
import shutil
import subprocess

from e2e_support import ProgramTest, main

FILES = 1500
FOLDERS = 25


def page_texts(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return text.split("\f")


def print_times(texts):
    """The time in each page's footer ("Gedruckt am ... um 10:41 Uhr"): the
    clock when the page was drawn."""
    return [re.findall(r"\d\d:\d\d Uhr", text) for text in texts]


def pdfinfo(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return dict(line.split(":", 1) for line in out.splitlines() if ":" in line)


class ThreadedPdf(ProgramTest):
    """A medium of a few thousand files printed on one and on four threads."""

    def setUp(self):
        super().setUp()
        self.start = self.path("start")
        os.makedirs(self.start)
        for name in ("MAT_DVInhalt.scl", "Company.ini", "BookNo.ini", "logo.jpg"):
            shutil.copy(os.path.join(self.data_dir, name), self.start)
        self.medium = self.path("medium")
        for i in range(FILES):
            folder = os.path.join(self.medium, "Abteilung_%02d" % (i % FOLDERS))
            os.makedirs(folder, exist_ok=True)
            # Every seventh name is long enough to wrap in its column, so
            # rows differ in height and pages in rows.
            name = "Bericht_%04d" % i + ("_Besprechungsprotokoll_der_Abteilung" * 2 if i % 7 == 0 else "")
            with open(os.path.join(folder, name + (".pdf", ".docx", ".txt")[i % 3]), "wb") as f:
                f.truncate(i * 131)

    def print_on(self, threads):
        pdf = self.path("inventar-%d.pdf" % threads)
        # Each run makes its list settings afresh, so both fit alike.
        settings = os.path.join(self.start, "MAT_DVInhalt.lst")
        if os.path.exists(settings):
            os.remove(settings)
        run = self.run_program([self.program, "scan", self.medium, "--start-dir", self.start, "--yes",
                                "--level", "VS-NfD", "--pdf", pdf], env={"ORVEX_PRINT_THREADS": str(threads)})
        self.assertSucceeded(run)
        return pdf

    @staticmethod
    def pictures(pdf):
        """pdftoppm at 100 dpi, every page as a raw picture (PNG would take
        most of the test's time), streamed: a hash per page."""
        return subprocess.Popen(["pdftoppm", "-r", "100", pdf], stdout=subprocess.PIPE)

    @staticmethod
    def page_hashes(process):
        hashes = []
        out = process.stdout
        while True:
            header = b""
            while header.count(b"\n") < 3:
                byte = out.read(1)
                if not byte:
                    process.wait()
                    return hashes
                header += byte
            magic, size, depth = header.split(b"\n")[:3]
            width, height = (int(value) for value in size.split())
            hashes.append(hashlib.sha256(header + out.read(width * height * 3)).hexdigest())

    def test_every_page_is_the_same_on_four_threads_as_on_one(self):
        # The footers show the minute each page was drawn: two prints that
        # straddle a minute's end are made again.
        for attempt in range(3):
            one = self.print_on(1)
            four = self.print_on(4)
            texts_one, texts_four = page_texts(one), page_texts(four)
            if print_times(texts_one) == print_times(texts_four):
                break
        info_one, info_four = pdfinfo(one), pdfinfo(four)
        pages = int(info_one["Pages"])
        self.assertGreaterEqual(pages, 4 * 8, "enough pages for four runs")
        for key in ("Pages", "Title", "Creator", "Producer", "Page size"):
            self.assertEqual(info_four[key], info_one[key], key)
        self.assertIn("Bestandsverzeichnis", info_four["Title"])

        self.assertEqual(texts_four, texts_one)

        # Both renderers run at once.
        rendering_one, rendering_four = self.pictures(one), self.pictures(four)
        pictures_one, pictures_four = self.page_hashes(rendering_one), self.page_hashes(rendering_four)
        self.assertEqual(len(pictures_one), pages)
        self.assertEqual(len(pictures_four), pages)
        different = [page + 1 for page in range(pages) if pictures_one[page] != pictures_four[page]]
        self.assertEqual(different, [], "pages that look different")

    def test_the_parts_are_gone_and_nothing_is_left_beside_the_file(self):
        parts = self.path("teile")
        os.makedirs(parts)
        pdf = self.path("inventar.pdf")
        run = self.run_program([self.program, "scan", self.medium, "--start-dir", self.start, "--yes",
                                "--pdf", pdf], env={"ORVEX_PRINT_THREADS": "4", "TMPDIR": parts})
        self.assertSucceeded(run)
        # Qt may put its runtime folder there; no part of ours stays.
        self.assertEqual([name for name in os.listdir(parts) if name.startswith("orvex")], [])
        self.assertEqual(sorted(os.listdir(self.work)), ["inventar.pdf", "medium", "start", "teile"])



class WordListSetting(ProgramTest):
    """The word list the settings name, found below the XDG folders the
    program is started with, breaks the long words of the printed list."""

    WORD = "Donaudampfschifffahrtsgesellschaftskapitaensmuetzenabzeichenverleihung"

    def setUp(self):
        super().setUp()
        self.start = self.path("start")
        os.makedirs(self.start)
        for name in ("MAT_DVInhalt.scl", "Company.ini", "BookNo.ini"):
            shutil.copy(os.path.join(self.data_dir, name), self.start)
        self.medium = self.path("medium")
        os.makedirs(self.medium)
        open(os.path.join(self.medium, self.WORD + ".txt"), "wb").close()
        self.words = self.path("woerter.txt")
        with open(self.words, "w") as f:
            f.write("DONAU-DAMPF-SCHIFF-FAHRTS-GE-SELL-SCHAFTS-KA-PI-TAENS-MUET-ZEN-AB-ZEI-CHEN-VER-LEI-HUNG\n")

    def name_lines(self, env):
        pdf = self.path("inventar.pdf")
        run = self.run_program([self.program, "scan", self.medium, "--start-dir", self.start, "--yes",
                                "--pdf", pdf],
                               env=dict({"XDG_CONFIG_HOME": "", "XDG_CONFIG_DIRS": ""}, HOME=self.path("home"), **env))
        self.assertSucceeded(run)
        return page_texts(pdf)[0]

    def hyphenated(self, text):
        """Whether a line of the name ends in "-" at a break point of the
        list's word (the column's width decides which)."""
        pieces = "Donau-dampf-schiff-fahrts-ge-sell-schafts-ka-pi-taens-muet-zen-ab-zei-chen-ver-lei".split("-")
        prefixes = ["".join(pieces[:n]) for n in range(1, len(pieces) + 1)]
        return any(re.search(r"(^|\s)%s-(\s|$)" % prefix, text, re.M) for prefix in prefixes)

    def write_setting(self, folder):
        os.makedirs(os.path.join(folder, "Velmark"), exist_ok=True)
        with open(os.path.join(folder, "Velmark", "Shared.conf"), "w") as f:
            f.write("[Script]\nSilbentrennung=%s\n" % self.words)

    def test_the_setting_below_the_xdg_folders_chooses_the_word_list(self):
        shipped = self.name_lines({})
        self.assertFalse(self.hyphenated(shipped), "the shipped list knows no such word")
        cases = {
            "the user's folder": ("XDG_CONFIG_HOME", self.path("benutzer")),
            "a machine-wide folder": ("XDG_CONFIG_DIRS", self.path("leer") + ":" + self.path("rechner")),
            "the home folder's .config": (None, os.path.join(self.path("home"), ".config")),
        }
        for what, (variable, folder) in cases.items():
            with self.subTest(what):
                self.write_setting(folder.split(":")[-1])
                text = self.name_lines({variable: folder} if variable else {})
                self.assertTrue(self.hyphenated(text), text)
                shutil.rmtree(folder.split(":")[-1])


if __name__ == "__main__":
    main()
