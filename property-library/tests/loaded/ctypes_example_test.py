"""Runs the ctypes example against the built library and checks that it
prints, to the last bit, what a program linked to the library prints.

Usage: ctypes_example_test.py EXAMPLE LIBRARY REFERENCE_PROGRAM
"""
import subprocess
import sys


# Each program has this long to end; past it, it is killed and the test fails.
LIMIT_SECONDS = 120


def main():
    example, library, reference = sys.argv[1:4]
    try:
        got = subprocess.run([sys.executable, example, library], capture_output=True, text=True,
                             timeout=LIMIT_SECONDS)
        want = subprocess.run([reference], capture_output=True, text=True, check=True,
                              timeout=LIMIT_SECONDS).stdout
    except subprocess.TimeoutExpired as e:
        print("%s was still running after %d s, and was killed" % (e.cmd[0], LIMIT_SECONDS))
        return 1
    if got.returncode != 0 or got.stdout != want:
        print("the example (exit code %d) printed:\n%s%s\nthe linked program printed:\n%s"
              % (got.returncode, got.stdout, got.stderr, want))
        return 1
    print(got.stdout, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main())
