"""Whole runs of `orvex-tallimar scan --checksums FILE` (see e2e_support.py
for how they are run). The checksum file is verified the way an officer
verifies a medium later: `cd MEDIUM && sha256sum -c FILE`, with nothing but
coreutils; the digests are also computed independently with hashlib.
"""

import hashlib
import os
import subprocess

from e2e_support import ProgramTest, main, read_bytes

# Names (as bytes: one is no UTF-8) below the medium -> content. The names
# are those sha256sum escapes or that a careless writer would mangle.
ODD_FILES = {
    b"mit Leerzeichen.txt": b"Inhalt mit Leerzeichen",
    b"back\\slash": b"Rueckstrich",
    b"new\nline": b"Zeilenumbruch",
    b"cr\rreturn": b"Wagenruecklauf",
    b"tab\tname": b"Tabulator",
    b"\xe4rger.txt": b"Windows-1252, kein UTF-8",
    "Ümlaute/Größe.txt".encode(): "Äußerst".encode(),
    b"leer": b"",
    # Several MB: read in many blocks, never whole.
    b"Daten/gross.bin": bytes(range(256)) * (6 * 4096 + 17),
}


def sha256sum_check(medium, checksum_file):
    return subprocess.run(["sha256sum", "-c", checksum_file], cwd=medium, capture_output=True)


def parse_lines(data):
    """path -> digest of a checksum file, undoing sha256sum's escaping."""
    digests = {}
    for line in data.split(b"\n")[:-1]:
        escaped = line.startswith(b"\\")
        if escaped:
            line = line[1:]
        digest, path = line[:64].decode(), line[66:]
        if escaped:
            path = path.replace(b"\\\\", b"\0").replace(b"\\n", b"\n").replace(b"\\r", b"\r").replace(b"\0", b"\\")
        digests[path] = digest
    return digests


class ChecksumFixture(ProgramTest):
    def setUp(self):
        super().setUp()
        self.start = self.path("start")
        os.makedirs(self.start)
        self.medium = self.path("medium")
        os.makedirs(self.medium)
        self.sums = self.path("pruefsummen.sha256")

    def make(self, files):
        for name, content in files.items():
            full = os.path.join(os.fsencode(self.medium), name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(content)

    def scan(self, *args):
        return self.command("scan", self.medium, "--yes", "--start-dir", self.start, *args)


class OddNames(ChecksumFixture):
    def setUp(self):
        super().setUp()
        self.make(ODD_FILES)
        self.run = self.scan("--checksums", self.sums, "--save", self.path("mit.ome"))
        self.assertSucceeded(self.run)

    def test_sha256sum_verifies_the_medium(self):
        check = sha256sum_check(self.medium, self.sums)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(check.stdout.count(b": OK\n"), len(ODD_FILES))
        self.assertIn("Prüfsummen: %s (%d Dateien)" % (self.sums, len(ODD_FILES)), self.run.stdout)

    def test_every_file_has_its_digest_in_the_order_of_its_path_bytes(self):
        data = read_bytes(self.sums)
        digests = parse_lines(data)
        self.assertEqual(digests, {name: hashlib.sha256(content).hexdigest() for name, content in ODD_FILES.items()})
        paths = list(digests)
        self.assertEqual(paths, sorted(paths))
        # Exactly the escaped lines begin with a backslash.
        escaped = [line for line in data.split(b"\n") if line.startswith(b"\\")]
        self.assertEqual(len(escaped), 3, data)

    def test_a_changed_file_fails_the_check(self):
        with open(os.path.join(self.medium, "Daten", "gross.bin"), "r+b") as f:
            f.seek(3 * 1024 * 1024)
            f.write(b"X")
        check = sha256sum_check(self.medium, self.sums)
        self.assertEqual(check.returncode, 1)
        self.assertIn(b"Daten/gross.bin: FAILED", check.stdout)

    def test_the_material_export_is_the_same_without_checksums(self):
        run = self.scan("--save", self.path("ohne.ome"))
        self.assertSucceeded(run)
        self.assertEqual(read_bytes(self.path("mit.ome")), read_bytes(self.path("ohne.ome")))


class FilesThatAreNotRead(ChecksumFixture):
    """A pipe and a link are listed in the inventory as files, but are no
    regular files: they are not read, and the run says so."""

    def setUp(self):
        super().setUp()
        self.make({b"brief.txt": b"Brief", b"ordner/bild.png": b"Bild"})
        os.mkfifo(os.path.join(self.medium, "pipe"))
        os.symlink("brief.txt", os.path.join(self.medium, "verweis"))

    def test_they_are_named_and_counted_and_the_rest_verifies(self):
        run = self.scan("--checksums", self.sums, "--save", self.path("inventar.ome"))
        self.assertStatus(run, 1)
        self.assertIn(", 4 Dateien", run.stdout)
        self.assertIn("Nicht gelesen: pipe (eine benannte Pipe, keine gewöhnliche Datei)", run.stderr)
        self.assertIn("Nicht gelesen: verweis (eine symbolische Verknüpfung, keine gewöhnliche Datei)", run.stderr)
        self.assertIn("2 Dateien konnten nicht gelesen werden; sie fehlen in der Prüfsummendatei.", run.stderr)
        self.assertIn("Prüfsummen: %s (2 Dateien)" % self.sums, run.stdout)
        # The inventory is complete all the same.
        self.assertIn("Gespeichert: " + self.path("inventar.ome"), run.stdout)
        self.assertEqual(sorted(parse_lines(read_bytes(self.sums))), [b"brief.txt", b"ordner/bild.png"])
        check = sha256sum_check(self.medium, self.sums)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)


class Targets(ChecksumFixture):
    def setUp(self):
        super().setUp()
        self.make({b"a.txt": b"a"})

    def test_a_target_in_a_missing_folder_is_refused_before_reading(self):
        target = self.path("fehlt", "summen")
        run = self.scan("--checksums", target)
        self.assertStatus(run, 1)
        self.assertNotIn("Datenträger:", run.stdout)
        self.assertFalse(os.path.exists(target))

    def test_a_target_that_cannot_be_replaced_fails_and_is_kept(self):
        os.makedirs(self.sums)
        run = self.scan("--checksums", self.sums)
        self.assertStatus(run, 1)
        self.assertIn(self.sums, run.stderr)
        self.assertTrue(os.path.isdir(self.sums))
        # No temporary file is left beside it.
        self.assertEqual(sorted(os.listdir(self.work)), ["medium", "pruefsummen.sha256", "start"])

    def test_the_option_needs_a_name_and_is_given_once(self):
        self.assertStatus(self.scan("--checksums"), 2)
        self.assertStatus(self.scan("--checksums", self.sums, "--checksums", self.sums), 2)
        self.assertFalse(os.path.exists(self.sums))


if __name__ == "__main__":
    main()
