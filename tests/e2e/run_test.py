"""Runs one end-to-end test module for CTest: `python3 run_test.py test_name`.

unittest ends with 0 when tests were skipped, which CTest would count as a
pass. Here a run in which a test was skipped and none failed ends with
SKIPPED, the code CTest is told means skipped (SKIP_RETURN_CODE), after the
reasons; a failure still fails the whole run."""

import sys
import unittest

SKIPPED = 77


def main():
    name = sys.argv[1]
    result = unittest.main(module=name, argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped:
        for test, reason in result.skipped:
            print(f"SKIPPED: {test.id()}: {reason}")
        sys.exit(SKIPPED)
    sys.exit(0)


if __name__ == "__main__":
    main()
