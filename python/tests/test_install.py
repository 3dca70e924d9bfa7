"""Tests of the package's installation: setup.py says in one line what an interpreter lacks.

Run as test_astrekon.py is (CTest's python_module runs every test_*.py)."""

import subprocess
import sys
import unittest
from pathlib import Path

SETUP = Path(__file__).resolve().parents[2] / "setup.py"


class SetupTest(unittest.TestCase):
    """setup.py checks the interpreter before anything else."""

    def test_an_interpreter_without_the_build_modules(self):
        # -S leaves out the site folders, where setuptools, wheel, NumPy and pybind11 live.
        run = subprocess.run([sys.executable, "-S", str(SETUP), "--version"],
                             capture_output=True, text=True, cwd=SETUP.parent)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn("lacks setuptools, wheel, numpy, pybind11", lines[0])
        self.assertIn("python3-wheel python3-numpy", lines[0])

    def test_this_interpreter_has_them(self):
        run = subprocess.run([sys.executable, str(SETUP), "--version"], capture_output=True,
                             text=True, cwd=SETUP.parent)
        self.assertEqual(run.returncode, 0, run.stderr)
        version = (SETUP.parent / "CMakeLists.txt").read_text()
        self.assertIn(f"project(astrekon VERSION {run.stdout.strip()}", version)


if __name__ == "__main__":
    unittest.main()
