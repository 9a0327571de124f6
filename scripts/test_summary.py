#!/usr/bin/env python3
"""The closing line of scripts/test.sh from ctest's JUnit files.

    test_summary.py SECONDS BUILDS FUZZ_SUMMARY_FILE PRESET=JUNIT.xml...

Prints one line: the builds, then for each preset the tests run, passed,
failed and skipped, each skip with the reason the test gave (GoogleTest's
message after "Skipped"), then the fuzz figures.
"""
import sys
import xml.etree.ElementTree as ET


def skip_reason(case):
    out = case.findtext("system-out") or ""
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if line.rstrip().endswith(": Skipped") and i + 1 < len(lines):
            return lines[i + 1].strip()
    return "no reason given"


def preset_part(preset, junit):
    try:
        cases = ET.parse(junit).getroot().iter("testcase")
    except (OSError, ET.ParseError):
        return f"{preset}: no test results"
    run = passed = failed = 0
    skipped = {}
    for case in cases:
        status = case.get("status")
        if case.find("skipped") is not None or status in ("notrun", "disabled"):
            reason = skip_reason(case)
            skipped.setdefault(reason, []).append(case.get("name"))
            continue
        run += 1
        if status == "fail" or case.find("failure") is not None:
            failed += 1
        else:
            passed += 1
    part = f"{preset}: {run} tests run, {passed} passed, {failed} failed, "
    part += f"{sum(len(v) for v in skipped.values())} skipped"
    if skipped:
        reasons = "; ".join(f"{len(names)} x {reason}" for reason, names in skipped.items())
        part += f" ({reasons})"
    return part


def main():
    seconds, builds, fuzz_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    parts = [f"built {builds}"]
    for arg in sys.argv[4:]:
        preset, junit = arg.split("=", 1)
        parts.append(preset_part(preset, junit))
    try:
        with open(fuzz_file, encoding="utf-8") as f:
            parts.append("fuzz: " + f.read().strip())
    except OSError:
        parts.append("fuzz: not run")
    minutes, rest = divmod(seconds, 60)
    print(f"Summary ({minutes} min {rest} s): " + " | ".join(parts))


if __name__ == "__main__":
    main()
