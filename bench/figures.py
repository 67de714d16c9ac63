#!/usr/bin/python3
"""The figures of one ./dev bench run in one file, and what moved between two.

usage: bench/figures.py collect FOLDER > FILE   (FOLDER: each benchmark's JSON)
       bench/figures.py diff OLD NEW            (figures that moved by 10 % or more)"""
import datetime
import json
import os
import platform
import sys


def machine():
    model = ""
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            model = next((line.split(":", 1)[1].strip() for line in cpuinfo if line.startswith("model name")), "")
    except OSError:
        pass
    return {"date": datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds"),
            "kernel": platform.release(), "cpus": os.cpu_count(), "cpu": model}


def flatten(folder):
    """Every figure as "program/benchmark/figure" -> number."""
    figures = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as source:
            data = json.load(source)
        program = name[:-5]
        if program == "peers":
            for tree, entry in data.items():
                for tool, row in entry["tools"].items():
                    for key, value in row.items():
                        figures["peers/%s/%s/%s" % (tree, tool, key)] = value
            continue
        for run in data.get("benchmarks", []):
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                continue
            base = "%s/%s" % (program, run["name"])
            figures[base + "/real_time_" + run.get("time_unit", "ns")] = run["real_time"]
            for key, value in run.items():
                if key not in {"real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads",
                               "family_index", "per_family_instance_index"} and isinstance(value, (int, float)):
                    figures["%s/%s" % (base, key)] = value
    return figures


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "collect":
        json.dump({"machine": machine(), "figures": flatten(sys.argv[2])}, sys.stdout, indent=1, sort_keys=True)
        print()
    elif len(sys.argv) == 4 and sys.argv[1] == "diff":
        old, new = (json.load(open(path))["figures"] for path in sys.argv[2:4])
        for key in sorted(set(old) & set(new)):
            before, after = old[key], new[key]
            if before and abs(after - before) / abs(before) >= 0.10:
                print("%-90s %12.4g -> %-12.4g %+6.0f %%" % (key, before, after, 100 * (after - before) / before))
        for key in sorted(set(new) - set(old)):
            print("%-90s %12s -> %-12.4g" % (key, "new", new[key]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
