#!/usr/bin/env python3
"""Prints the benchmark table from the rows that run.sh collected.

Each row is tab-separated, one of:
  ratio  CASE  TOOL  COMPARISON  TARGET
  rss    CASE  PEAK_KIB  LIMIT_KIB
  time   CASE  MEASUREMENT
where a measurement is h:PREFIX:NAME (the median over the runs of the
command named NAME in all the hyperfine JSON exports PREFIX.*.json, one per
round) or
g:FILE:NAME (the median of a Google Benchmark JSON export), and TARGET is
"<=X" (ratio at most X), "<1" (the first is faster) or "-" (shown, not
judged).

  table.py ROWS [--quick]
"""

import glob
import json
import statistics
import sys


def seconds(ref: str) -> float:
    kind, path, key = ref.split(":", 2)
    if kind == "h":
        times = []
        for name in glob.glob(glob.escape(path) + ".*.json"):
            with open(name) as file:
                results = json.load(file)["results"]
            named = [result for result in results if result["command"] == key]
            if len(named) != 1:
                raise KeyError(f"{len(named)} commands named {key!r} in {name}")
            times += named[0]["times"]
        if not times:
            raise KeyError(f"no runs of {key!r} in {path}.*.json")
        return statistics.median(times)
    with open(path) as file:
        data = json.load(file)
    for entry in data["benchmarks"]:
        if entry["run_name"] == key and entry.get("aggregate_name", "median") == "median":
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[entry["time_unit"]]
            return entry["real_time"] * scale
    raise KeyError(f"{key} not in {path}")


def shown(value: float) -> str:
    if value >= 1.0:
        return f"{value:.3f} s"
    if value >= 1e-3:
        return f"{value * 1e3:.2f} ms"
    return f"{value * 1e6:.1f} us"


def judged(ratio: float, target: str) -> str:
    if target == "-":
        return "info"
    if target == "<1":
        return "met" if ratio < 1 else "missed"
    return "met" if ratio <= float(target[2:]) else "missed"


def main() -> None:
    quick = "--quick" in sys.argv[2:]
    with open(sys.argv[1]) as file:
        rows = [line.rstrip("\n").split("\t") for line in file if line.strip()]

    table = [("case", "measured", "against", "ratio", "target", "result")]
    memory = [("case", "peak RSS", "limit", "result")]
    times = [("run", "median")]
    missed = 0
    judged_count = 0
    for row in rows:
        if row[0] == "ratio":
            _, case, tool, other, target = row
            a, b = seconds(tool), seconds(other)
            result = "-" if quick else judged(a / b, target)
            table.append((case, shown(a), shown(b), f"{a / b:.3f}", target, result))
        elif row[0] == "rss":
            _, case, peak, limit = row
            result = "-" if quick else "met" if int(peak) <= int(limit) else "missed"
            memory.append((case, f"{int(peak) / 1024:.1f} MiB", f"{int(limit) / 1024:.1f} MiB", result))
        elif row[0] == "time":
            times.append((row[1], shown(seconds(row[2]))))
            continue
        else:
            raise ValueError(f"unknown row: {row}")
        if result not in ("info", "-"):
            judged_count += 1
            missed += result == "missed"

    for block in (table, memory, times):
        widths = [max(len(cells[i]) for cells in block) for i in range(len(block[0]))]
        for n, cells in enumerate(block):
            print("  ".join(cell.ljust(width) for cell, width in zip(cells, widths)).rstrip())
            if n == 0:
                print("  ".join("-" * width for width in widths))
        print()
    if quick:
        print("quick mode: small sizes and single runs, so nothing above is judged")
    else:
        print(f"{judged_count - missed} of {judged_count} targets met")


if __name__ == "__main__":
    main()
