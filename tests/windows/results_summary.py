"""Sums up a Windows run: ctest's JUnit report, in which each test program
is one entry, and the GoogleTest XML report each program wrote of its own
tests. Prints each failed test as "  windows: NAME (REASON)" and then the
summary line "N passed, N failed, N skipped".
    results_summary.py CTEST_JUNIT.xml GTEST_RESULTS_DIR
"""
import os
import sys
import xml.etree.ElementTree as ElementTree


def program_results(report):
    """(name, outcome) of each test in a GoogleTest XML report."""
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        name = f"{case.get('classname')}.{case.get('name')}"
        if case.find("failure") is not None:
            yield name, "Failed"
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            yield name, "Skipped"
        elif case.get("status") == "notrun":
            yield name, "Disabled"
        else:
            yield name, "Passed"


def ctest_results(junit, gtest_dir):
    for entry in ElementTree.parse(junit).getroot().iter("testcase"):
        name, status = entry.get("name"), entry.get("status")
        report = os.path.join(gtest_dir, name + ".xml")
        if os.path.exists(report):
            results = list(program_results(report))
            yield from results
            # A program that ended badly after its report, or whose tests all
            # passed while it failed, still fails the run.
            if status == "fail" and all(outcome != "Failed" for _, outcome in results):
                yield name, "Failed: the program failed after its tests"
        elif status == "fail":
            # A test of its own, or a program that ended before its report:
            # ctest's output above says how.
            yield name, "Failed"
        elif status in ("notrun", "disabled"):
            yield name, "Skipped"
        else:
            yield name, "Passed"


def main():
    junit, gtest_dir = sys.argv[1:3]
    counts = {"Passed": 0, "Failed": 0, "Skipped": 0}
    failed = []
    for name, outcome in ctest_results(junit, gtest_dir):
        kind = "Skipped" if outcome == "Disabled" else outcome.split(":")[0]
        counts[kind] += 1
        if kind == "Failed":
            failed.append(f"  windows: {name} ({outcome})")
    if failed:
        print("Failed tests:")
        print("\n".join(failed))
    print(f"{counts['Passed']} passed, {counts['Failed']} failed, {counts['Skipped']} skipped")


if __name__ == "__main__":
    main()
