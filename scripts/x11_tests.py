#!/usr/bin/env python3
"""Runs the program's tests that need a real X server under Xvfb and openbox.

The middle button pastes the X selection, which the headless platform the
test suite runs on lacks: its cases skip there. Here they run on X11
(QT_QPA_PLATFORM=xcb), with the other paste routes of the same tests; the
run fails when a test fails or skips, or when no middle-button case ran.

  x11_tests.py [--build build]
"""
import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from monkey import start_xvfb, stop_helpers  # noqa: E402  (Xvfb and openbox)

# The tests that paste by the middle button: the routes' tables in every
# locale, and the dialogs' own paste and editing tests.
FILTER = ":".join([
    "Routes/PasteRouteTest.*",
    "Locales/PasteTest.*",
    "DialogEntryTest.PasteFromTheMenuAndTheSelectionIsFilteredAsTyped",
    "DialogEntryTest.EditingKeysAndFilteredPasteWorkInEveryNumberField",
])

# Far above what the run takes on two busy cores, as the CTest tests' limit:
# a test that hangs fails the stage instead of holding it.
LIMIT_SECONDS = 1500


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default="build")
    args = p.parse_args()
    program = os.path.join(args.build, "app", "tests", "app_tests")
    helpers = start_xvfb()
    try:
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        try:
            run = subprocess.run([program, "--gtest_filter=" + FILTER], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=LIMIT_SECONDS)
        except subprocess.TimeoutExpired as hung:
            out = hung.stdout or ""
            if isinstance(out, bytes):
                out = out.decode(errors="replace")
            sys.stdout.write(out[-20000:])
            sys.exit("x11 tests: still running after %d s, killed" % LIMIT_SECONDS)
    finally:
        stop_helpers(helpers)
    results = re.findall(r"^\[ +(OK|FAILED|SKIPPED) +\] (\S+)", run.stdout, re.M)
    for outcome, name in results:
        print("%-7s %s" % (outcome, name))
    middle = [n for o, n in results if o == "OK" and n.endswith("_MiddleButton")]
    skipped = [n for o, n in results if o == "SKIPPED"]
    failed = [n for o, n in results if o == "FAILED"]
    print("x11 tests: %d run, %d middle-button cases passed, %d skipped, %d failed"
          % (len(results), len(middle), len(skipped), len(failed)))
    if run.returncode != 0 or skipped or failed or not middle:
        sys.stdout.write(run.stdout[-20000:])
        sys.exit("x11 tests: failed")
    print("x11: %d passed, 0 failed" % len(results))


if __name__ == "__main__":
    main()
