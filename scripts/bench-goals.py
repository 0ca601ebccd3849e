#!/usr/bin/env python3
"""Prints each goal the README states beside the figure of this benchmark run.

Reads the JSON files that scripts/bench.sh had each benchmark program write
(<folder>/bench_<name>.json) and the list of programs that failed
(<folder>/failed). A figure is the median of the repetitions when there were
any, else the run's own figure. `--only PROGRAM...` after the folder keeps the
goals of those programs alone (scripts/windows-bench.sh names its one).
"""

import json
import os
import re
import sys

# (goal, program, benchmark runs, counter, at most)
GOALS = [
    ("a trivial device call costs at most 1.5 Pings", "bench_dbus", r"^BM_TrivialCall\b", "call_per_ping", 1.5),
    ("a trivial host-interface call costs at most 1.5 bare COM calls", "bench_com", r"^BM_TrivialCall\b",
     "call_per_ping", 1.5),
    ("GetSigData type 3 adds at most half the ink's render", "bench_device_output", r"^BM_DeviceCost/call:0/",
     "added_per_ink", 0.5),
    ("the ink adds at most the blank save's time", "bench_render", r"^BM_InkCost/", "added_per_blank", 1.0),
    ("1 MB of text in any shape answers within a second", "bench_long_text", r"^BM_LongText/", "seconds", 1.0),
]
# Programs that another script runs, and which one.
ELSEWHERE = {"bench_com": "scripts/windows-bench.sh"}
NOT_HERE = [
    ("the load test's resident memory stays within 10 %", "a test (tests/e2e/Load_test.cpp), not a benchmark"),
]


def figures(path):
    """Returns {run name: {counter: figure}} from one program's JSON output."""
    with open(path, encoding="utf-8") as f:
        runs = json.load(f).get("benchmarks", [])
    medians, sums = {}, {}
    for run in runs:
        name = run.get("run_name", run.get("name", ""))
        counters = {k: v for k, v in run.items() if isinstance(v, (int, float)) and not isinstance(v, bool)}
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians[name] = counters
        elif not run.get("error_occurred"):
            total = sums.setdefault(name, [0, {}])
            total[0] += 1
            for k, v in counters.items():
                total[1][k] = total[1].get(k, 0.0) + v
    out = {name: {k: v / n for k, v in c.items()} for name, (n, c) in sums.items()}
    out.update(medians)
    return out


def main():
    folder = sys.argv[1]
    only = set(sys.argv[3:]) if sys.argv[2:3] == ["--only"] else None
    failed = {}
    if os.path.exists(os.path.join(folder, "failed")):
        with open(os.path.join(folder, "failed"), encoding="utf-8") as f:
            for line in f:
                name, _, status = line.strip().partition(" ")
                failed[name] = status
    rows = []
    for goal, program, pattern, counter, limit in GOALS:
        if only is not None and program not in only:
            continue
        path = os.path.join(folder, program + ".json")
        runs = {}
        if os.path.exists(path):
            try:
                runs = figures(path)
            except (OSError, ValueError):
                runs = {}
        matched = [(name, c[counter]) for name, c in sorted(runs.items())
                   if re.search(pattern, name) and counter in c]
        if not matched:
            why = f"not run ({program} exited {failed[program]})" if program in failed else "not run"
            if only is None and program not in failed and program in ELSEWHERE:
                why = f"not run here ({ELSEWHERE[program]})"
            rows.append((goal, f"{program} {counter}", "-", why))
        for name, value in matched:
            rows.append((goal, f"{name} {counter}", f"{value:.3g} (at most {limit:g})",
                         "met" if value <= limit else "NOT MET"))
    for goal, where in NOT_HERE if only is None else []:
        rows.append((goal, where, "-", "-"))
    header = ("goal", "benchmark and counter", "this run", "")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(4)]
    print()
    print("== the goals beside this run")
    for r in [header] + rows:
        print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
    for name, status in sorted(failed.items()):
        print(f"{name} failed (exit status {status})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
