"""File names in the scripts of the world, printed and read back.

`orvex-tallimar scan FOLDER --yes --pdf FILE` prints every name in its name
cell and in its path cell. Shaped, reordered and set in the fonts the set-up
installs, each must come back from the PDF's text layer (poppler's
pdftotext) as it was written, in logical order; a character no installed
font has is shown, and read back, as its label.
"""

import os
import re
import shutil
import subprocess

from e2e_support import ProgramTest, main

# (script, name): what a user's medium may hold.
NAMES = [
    ("Arabic", "تقرير الميزانية"),
    ("Persian", "گزارش نهایی"),
    ("Hebrew", "פרוטוקול ישיבה"),
    ("Hindi", "वार्षिक रिपोर्ट"),
    ("Bengali", "রিপোর্ট ফাইল"),
    ("Tamil", "அறிக்கை"),
    ("Thai", "รายงานประจำปี"),
    ("Korean", "연간 보고서"),
    ("Chinese", "年度报告"),
    ("Japanese", "年次報告書"),
    ("Greek", "Οικονομική έκθεση"),
    ("Russian", "Годовой отчёт"),
    ("Georgian", "ანგარიში"),
    ("Armenian", "Զեկույց"),
    ("Amharic", "ሪፖርት"),
    ("Vietnamese", "Báo cáo năm"),
    ("combining marks", "Cafe\u0301 Zo\u0308e"),
    ("mixed directions", "Bericht שלום 2025"),
    ("a number in Arabic", "تقرير 2024 نهائي"),
]

# pdftotext marks right-to-left text with embedding and override controls.
BIDI_MARKS = re.compile("[\u202a-\u202e]")


def pdf_text(pdf):
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, check=True).stdout.decode("utf-8")
    return BIDI_MARKS.sub("", text)


def without_blanks(text):
    return re.sub(r"\s+", "", text)


class WorldNames(ProgramTest):
    """A medium of one file per script, printed once for all tests."""

    def print_medium(self, names, folder_name="Ordner"):
        start = self.path("start")
        os.makedirs(start)
        for name in ("MAT_DVInhalt.scl", "Company.ini", "BookNo.ini", "logo.jpg"):
            shutil.copy(os.path.join(self.data_dir, name), start)
        folder = self.path("medium", folder_name)
        os.makedirs(folder)
        for name in names:
            open(os.path.join(folder, name + ".txt"), "w").close()
        pdf = self.path("list.pdf")
        run = self.command("scan", self.path("medium"), "--yes", "--start-dir", start, "--pdf", pdf)
        self.assertSucceeded(run)
        return run, pdf_text(pdf)

    def test_every_name_comes_back_in_logical_order_in_its_name_and_path_cells(self):
        run, text = self.print_medium([name for _, name in NAMES])
        self.assertNotIn("Keine installierte Schrift", run.stderr, "the set-up's fonts cover every script")
        # Cells wrap at the column's width, and poppler gives the blank
        # beside a right-to-left word in a left-to-right line on the word's
        # other side: the characters are compared without the blanks, in
        # their order.
        compact = without_blanks(text)
        for script, name in NAMES:
            with self.subTest(script=script):
                self.assertGreaterEqual(compact.count(without_blanks(name)), 2,
                                        "%r in its name and path cells of:\n%s" % (name, text))
                self.assertIn(without_blanks("/Ordner/" + name + ".txt"), compact)

    def test_a_path_through_right_to_left_folders_keeps_its_separators_in_order(self):
        folder = os.path.join("דוח 5", "تقرير 12")
        run, text = self.print_medium(["פרוטוקול 45"], folder)
        self.assertIn(without_blanks("/medium/דוח 5/تقرير 12/פרוטוקול 45.txt"), without_blanks(text), text)

    def test_a_character_no_font_has_is_printed_as_its_label_and_named_once(self):
        run, text = self.print_medium(["privat\ue000a", "privat\ue000b"])
        self.assertGreaterEqual(text.count("privat\u27e8U+E000\u27e9a"), 2, text)
        self.assertIn("/Ordner/privat\u27e8U+E000\u27e9b.txt", text.replace("\n", ""))
        self.assertEqual(run.stderr.count("U+E000"), 2, run.stderr)
        self.assertIn("Keine installierte Schrift enthält das Zeichen U+E000; es wird als „⟨U+E000⟩“ gezeigt.",
                      run.stderr)


if __name__ == "__main__":
    main()
