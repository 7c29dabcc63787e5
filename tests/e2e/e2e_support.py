"""What every whole-run test of the executable shares.

Each *_test.py of this folder is run as

    /usr/bin/python3 NAME_test.py PROGRAM DATA_DIR [unittest arguments...]

PROGRAM is the built executable, DATA_DIR the shipped data folder. CTest runs
one group (one TestCase class with tests) per test; CMake finds the groups
with

    /usr/bin/python3 e2e_support.py --groups NAME_test.py
"""

import importlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

# Files of this folder's own, the small inputs of the tests.
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")

_program = None
_data_dir = None


class Run:
    """One finished run: exit status, standard output and error as text."""

    def __init__(self, completed):
        self.status = completed.returncode
        self.stdout = completed.stdout.decode("utf-8", "replace")
        self.stderr = completed.stderr.decode("utf-8", "replace")


class ProgramTest(unittest.TestCase):
    """A fresh temporary folder for each test and a way to run the program."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="orvex-e2e-")
        self.addCleanup(shutil.rmtree, self.work, True)

    @property
    def program(self):
        return _program

    @property
    def data_dir(self):
        return _data_dir

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def fixture(self, name):
        return os.path.join(FIXTURES, name)

    def run_program(self, command, without=(), env=None):
        """Runs `command` on Qt's offscreen platform; `without` names variables
        taken out of the environment, `env` adds or replaces others."""
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        environment.update(env or {})
        for name in without:
            environment.pop(name, None)
        return Run(subprocess.run(command, capture_output=True, env=environment, timeout=120))

    def command(self, *args, **kwargs):
        """Runs the program with `args`."""
        return self.run_program([self.program] + list(args), **kwargs)

    def assertSucceeded(self, run):
        self.assertEqual(run.status, 0, run.stderr)

    def assertStatus(self, run, status):
        self.assertEqual(run.status, status, "stdout: %s\nstderr: %s" % (run.stdout, run.stderr))

    def dump(self, file):
        run = self.command("dump", file)
        self.assertEqual(run.status, 0, run.stderr)
        return json.loads(run.stdout)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def groups(path):
    """The names of the classes in the script at `path` that hold tests, in
    the order unittest finds them."""
    name = os.path.splitext(os.path.basename(path))[0]
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    module = importlib.import_module(name)
    found = []
    for suite in unittest.TestLoader().loadTestsFromModule(module):
        for test in suite:
            group = type(test)
            if group.__module__ == name and group.__name__ not in found:
                found.append(group.__name__)
    return found


def main():
    """The entry point of every test script."""
    global _program, _data_dir
    if len(sys.argv) < 3:
        sys.exit("usage: %s PROGRAM DATA_DIR [unittest arguments...]" % os.path.basename(sys.argv[0]))
    _program = os.path.abspath(sys.argv[1])
    _data_dir = os.path.abspath(sys.argv[2])
    unittest.main(module="__main__", argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "--groups":
        sys.exit("usage: e2e_support.py --groups NAME_test.py")
    # The script is imported here, not run: its module finds this file
    # under its own name.
    sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[2])))
    print("\n".join(groups(sys.argv[2])))
