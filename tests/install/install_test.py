#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks what lands there.

    install_test.py BUILD_DIR PROJECT_VERSION
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD = ""
VERSION = ""
APP_ID = "de.orvex.tallimar"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


class Installation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="orvex-install-")
        cls.prefix = cls.tmp.name
        result = run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        if result.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_exactly_the_files_of_a_desktop_installation(self):
        found = set()
        for folder, _, files in os.walk(self.prefix):
            for name in files:
                found.add(os.path.relpath(os.path.join(folder, name), self.prefix))
        expected = {
            "bin/orvex-tallimar",
            "share/orvex-tallimar/MAT_DVInhalt.scl",
            "share/orvex-tallimar/Company.ini",
            "share/orvex-tallimar/BookNo.ini",
            "share/orvex-tallimar/Kennzeichnung.ini",
            "share/orvex-tallimar/logo.jpg",
            "share/orvex-tallimar/Silbentrennung.txt",
            "share/applications/%s.desktop" % APP_ID,
            "share/metainfo/%s.metainfo.xml" % APP_ID,
            "share/man/man1/orvex-tallimar.1",
            "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
        }
        expected |= {"share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES}
        self.assertEqual(found, expected)
        self.assertTrue(os.access(self.path("bin/orvex-tallimar"), os.X_OK))

    def test_icons_have_the_size_of_their_folder(self):
        for size in ICON_SIZES:
            with open(self.path("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)), "rb") as png:
                header = png.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">II", header[16:24]), (size, size), size)

    def test_desktop_entry_and_metainfo_validate(self):
        desktop = run("desktop-file-validate", self.path("share/applications/%s.desktop" % APP_ID))
        self.assertEqual((desktop.returncode, desktop.stdout + desktop.stderr), (0, ""))
        metainfo = run("appstreamcli", "validate", "--no-net", "--pedantic",
                       self.path("share/metainfo/%s.metainfo.xml" % APP_ID))
        self.assertEqual(metainfo.returncode, 0, metainfo.stdout + metainfo.stderr)
        with open(self.path("share/metainfo/%s.metainfo.xml" % APP_ID), encoding="utf-8") as xml:
            self.assertIn('<release version="%s"' % VERSION, xml.read())

    def test_manual_page_renders_every_command_and_option(self):
        page = run("man", "-l", self.path("share/man/man1/orvex-tallimar.1"),
                   env=dict(os.environ, MANWIDTH="100", LANG="C.UTF-8", MAN_KEEP_FORMATTING="0"))
        self.assertEqual(page.returncode, 0, page.stderr)
        # man marks bold and underlined text by overstriking when its output
        # is no terminal.
        text = re.sub(".\x08", "", page.stdout)
        for word in ["BEZEICHNUNG", "ÜBERSICHT", "RÜCKGABEWERT", "Orvex - Tallimar " + VERSION,
                     "scan ORDNER", "layout DATEI", "dump DATEI", "--start-dir", "--yes", "--level",
                     "--save", "--pdf", "--help", "--version",
                     "share/orvex-tallimar"]:
            self.assertIn(word, text)
        self.assertNotIn("@", text, "every placeholder is filled in")

    def test_installed_program_tells_the_project_version(self):
        result = run(self.path("bin/orvex-tallimar"), "--version")
        self.assertEqual((result.returncode, result.stdout), (0, "orvex-tallimar %s\n" % VERSION))


if __name__ == "__main__":
    BUILD, VERSION = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
