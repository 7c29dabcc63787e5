"""How the executable behaves in a terminal and in scripts, whatever the
environment's display (see e2e_support.py for how it is run)."""

import os
import pty
import resource
import signal
import subprocess

from e2e_support import ProgramTest, main


def make_medium(folder, files):
    for i in range(files):
        sub = os.path.join(folder, "Ordner_%02d" % (i % 20))
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, "Datei_%05d.txt" % i), "wb") as f:
            f.write(b"x" * (i % 300))


class MediumTest(ProgramTest):
    """A medium of many small files and an empty start directory."""

    FILES = 3000

    def setUp(self):
        super().setUp()
        self.medium = self.path("medium")
        make_medium(self.medium, self.FILES)
        self.start = self.path("start")
        os.makedirs(self.start)
        self.out = self.path("out")
        os.makedirs(self.out)
        self.tmp = self.path("tmp")
        os.makedirs(self.tmp)

    def scan_command(self, *args):
        return [self.program, "scan", self.medium, "--yes", "--start-dir", self.start] + list(args)

    def environment(self):
        return dict(os.environ, QT_QPA_PLATFORM="offscreen", TMPDIR=self.tmp)

    def leftovers(self):
        return sorted(name for folder in (self.out, self.tmp) for name in os.listdir(folder)
                      if name.startswith((".orvex-", "LST", "orvex-")))


USAGES = [
    ("scan", "orvex-tallimar scan FOLDER [--start-dir DIR] [--yes] [--level TEXT] [--save FILE]... [--pdf FILE] [--checksums FILE]"),
    ("reprint", "orvex-tallimar reprint FILE.ome [--start-dir DIR] [--save FILE]... [--pdf FILE]"),
    ("compare", "orvex-tallimar compare FOLDER FILE.ome [--checksums FILE]"),
    ("layout", "orvex-tallimar layout FILE [--save OUT]"),
    ("dump", "orvex-tallimar dump FILE [--save OUT]"),
]


class CommandHelp(ProgramTest):
    def test_help_lists_the_commands_in_the_order_of_use(self):
        # The inventory's own commands first, then the tools for layout and
        # script files: an order chosen for the reader, not the files'.
        run = self.run_program([self.program, "--help"])
        self.assertSucceeded(run)
        lines = run.stdout.splitlines()
        listed = [line.strip() for line in lines if line.startswith("  orvex-tallimar ") and "--help" not in line]
        self.assertEqual(listed, ["orvex-tallimar [--start-dir DIR]"] + [usage for _, usage in USAGES])

    def test_each_command_prints_its_own_usage(self):
        for command, usage in USAGES:
            for flag in ("--help", "-h"):
                with self.subTest(command=command, flag=flag):
                    run = self.command(command, flag)
                    self.assertSucceeded(run)
                    self.assertEqual(run.stdout, "Aufruf:\n  %s\n" % usage)
                    self.assertEqual(run.stderr, "")


class NoDisplay(ProgramTest):
    # A display that does not exist: nothing listens on X display 97 here.
    STALE = {"DISPLAY": ":97", "WAYLAND_DISPLAY": "orvex-e2e-gone"}

    def test_commands_run_whatever_display_the_environment_names(self):
        medium = self.path("medium")
        os.makedirs(medium)
        with open(os.path.join(medium, "brief.txt"), "w") as f:
            f.write("Inhalt")
        start = self.path("start")
        os.makedirs(start)
        target = self.path("inventar.ome")
        run = self.command("scan", medium, "--yes", "--start-dir", start, "--save", target,
                           without=("QT_QPA_PLATFORM",), env=self.STALE)
        self.assertSucceeded(run)
        self.assertIn("Gespeichert: " + target, run.stdout)
        self.assertTrue(os.path.isfile(target))

        run = self.command("layout", os.path.join(self.data_dir, "MAT_DVInhalt.scl"),
                           without=("QT_QPA_PLATFORM",), env=self.STALE)
        self.assertSucceeded(run)

    def test_the_desktop_without_a_usable_display_exits_1_with_a_german_message(self):
        for env, without in [(self.STALE, ("QT_QPA_PLATFORM",)),
                             ({"DISPLAY": ":97"}, ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"))]:
            with self.subTest(env=env):
                run = self.command(without=without, env=env)
                self.assertStatus(run, 1)
                self.assertIn("orvex-tallimar: Die Desktop-Anwendung braucht eine grafische Anzeige", run.stderr)
                self.assertIn("DISPLAY=:97", run.stderr)


class HostileNames(MediumTest):
    FILES = 3

    def test_names_cannot_steer_the_terminal_or_forge_lines(self):
        start = self.path("st\x1b]0;weg\x07art")
        os.makedirs(start)
        target = self.path("out", "a\nGespeichert: passwd.ome")
        run = self.run_program([self.program, "scan", self.medium, "--yes", "--start-dir", start,
                                "--save", target], env={"TMPDIR": self.tmp})
        self.assertSucceeded(run)
        self.assertTrue(os.path.isfile(target), "the file gets its true name")
        saved = [line for line in run.stdout.splitlines() if line.startswith("Gespeichert: ")]
        self.assertEqual(saved, ["Gespeichert: " + self.path("out", "a\\nGespeichert: passwd.ome")])
        self.assertNotIn("\x1b", run.stderr)
        self.assertIn("st\\e]0;weg\\x07art", run.stderr)


class Progress(MediumTest):
    FILES = 400

    def test_a_terminal_sees_the_count_and_the_pages_on_one_rewritten_line(self):
        master, slave = pty.openpty()
        process = subprocess.Popen(self.scan_command("--pdf", self.path("out", "l.pdf")), stdout=subprocess.PIPE,
                                   stderr=slave, env=self.environment())
        os.close(slave)
        terminal = b""
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            terminal += chunk
        stdout = process.stdout.read().decode()
        self.assertEqual(process.wait(), 0)
        os.close(master)
        text = terminal.decode("utf-8", "replace")
        self.assertRegex(text, r"\rDer Datenträger wird gelesen \.\.\. \d+ Dateien? gefunden\x1b\[K")
        self.assertRegex(text, r"\rSeite 1 von \d+")
        self.assertTrue(text.endswith("\r\x1b[K") or "Hinweis" in text, repr(text[-80:]))
        # The final lines on standard output are the same as without a
        # terminal.
        self.assertRegex(stdout, r"\ADatenträger: .*, %d Dateien\nGedruckt: .* \(\d+ Seiten\)\n\Z" % self.FILES)

    def test_no_progress_without_a_terminal(self):
        run = self.run_program(self.scan_command("--pdf", self.path("out", "l.pdf")), env={"TMPDIR": self.tmp})
        self.assertSucceeded(run)
        self.assertNotIn("\r", run.stderr)
        self.assertNotIn("gefunden", run.stderr)
        self.assertNotIn("Seite", run.stderr)


class Interrupted(MediumTest):
    def test_a_signal_during_the_saves_keeps_the_finished_ones_and_removes_the_started(self):
        saves = []
        for i in range(30):
            saves += ["--save", self.path("out", "inventar_%02d.%s" % (i, ("xls", "xlsx", "ome")[i % 3]))]
        for sent, status, message in [(signal.SIGTERM, 143, "beendet (SIGTERM)"),
                                      (signal.SIGINT, 130, "abgebrochen (Strg+C)")]:
            with self.subTest(signal=sent):
                for name in os.listdir(self.out):
                    os.remove(os.path.join(self.out, name))
                process = subprocess.Popen(self.scan_command(*saves), stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, env=self.environment())
                lines = [process.stdout.readline().decode(), process.stdout.readline().decode()]
                # The first save is reported as soon as it is done: the
                # line is flushed, the program still works on the others.
                self.assertTrue(lines[1].startswith("Gespeichert: "), lines)
                process.send_signal(sent)
                rest = process.stdout.read().decode()
                stderr = process.stderr.read().decode()
                self.assertEqual(process.wait(), status, stderr)
                self.assertIn("orvex-tallimar: " + message, stderr)
                self.assertLess(len(rest.splitlines()), 29, "the signal came before the last save")
                self.assertEqual(self.leftovers(), [])
                # Every file reported as saved is there and whole.
                for line in [lines[1]] + rest.splitlines():
                    saved = line[len("Gespeichert: "):].strip()
                    self.assertTrue(os.path.getsize(saved) > 0, saved)

    def test_a_save_past_the_file_size_limit_fails_and_leaves_no_temporary_file(self):
        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (50_000, 50_000))
        target = self.path("out", "gross.ome")
        process = subprocess.run(self.scan_command("--save", target), capture_output=True,
                                 env=self.environment(), preexec_fn=limit)
        stderr = process.stderr.decode()
        self.assertEqual(process.returncode, 1, stderr)
        self.assertFalse(os.path.exists(target))
        self.assertIn("gross.ome", stderr)
        self.assertEqual(self.leftovers(), [])


if __name__ == "__main__":
    main()
