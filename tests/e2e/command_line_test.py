"""How the executable behaves in a terminal and in scripts, whatever the
environment's display (see e2e_support.py for how it is run)."""

import os

from e2e_support import ProgramTest, main


class CommandHelp(ProgramTest):
    def test_each_command_prints_its_own_usage(self):
        for command, usage in [
            ("scan", "orvex-tallimar scan FOLDER [--start-dir DIR] [--yes] [--level TEXT] [--save FILE]... [--pdf FILE]"),
            ("layout", "orvex-tallimar layout FILE [--save OUT]"),
            ("dump", "orvex-tallimar dump FILE [--save OUT]"),
        ]:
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


if __name__ == "__main__":
    main()
