#!/usr/bin/python3
"""The cleanup scan of the command line beside du, gdu and ncdu on the
benchmark's trees, in one run: wall time, CPU time and peak resident memory
(medians), each as a ratio to du's.

usage: bench/peers.py BUILD [--json FILE]
The trees are the ones bench_cleanup made under BUILD/bench-data."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time


def measure(argv):
    """Runs argv once with its output thrown away: (wall s, cpu s, peak bytes)."""
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise RuntimeError("%s exited %d" % (argv[0], child.returncode))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def median_of(argv, runs):
    samples = [measure(argv) for _ in range(runs)]
    return {
        "wall_s": statistics.median(s[0] for s in samples),
        "cpu_s": statistics.median(s[1] for s in samples),
        "peak_bytes": statistics.median(s[2] for s in samples),
    }


def entries_of(path):
    count = 0
    for _, folders, files in os.walk(path):
        count += len(folders) + len(files)
    return count


def main():
    build = sys.argv[1]
    json_file = sys.argv[sys.argv.index("--json") + 1] if "--json" in sys.argv else None
    zelvorn = os.path.join(build, "src", "app", "zelvorn")
    data = os.path.join(build, "bench-data")
    trees = [("tree of 500,500 entries", os.path.join(data, "tree"), 5),
             ("one folder of 1,000,000 files", os.path.join(data, "flat"), 3)]
    tools = [
        ("zelvorn scan --depth 0", lambda p: [zelvorn, "scan", "--depth", "0", p]),
        ("zelvorn scan --json --depth 1", lambda p: [zelvorn, "scan", "--json", "--depth", "1", p]),
        ("du -s --apparent-size -b", lambda p: ["du", "-s", "--apparent-size", "-b", p]),
        ("gdu -n -p -c", lambda p: ["gdu", "-n", "-p", "-c", p]),
        ("ncdu -0 -o /dev/null", lambda p: ["ncdu", "-0", "-o", "/dev/null", p]),
    ]
    figures = {}
    for title, path, runs in trees:
        if not os.path.isdir(path):
            print("%s: not made (run bench_cleanup first)" % title)
            continue
        entries = entries_of(path)
        measure(["du", "-s", "--apparent-size", "-b", path])  # warm
        rows = {}
        for name, argv in tools:
            if shutil.which(argv(path)[0]) is None:
                print("  %s: not installed, left out" % name)
                continue
            rows[name] = median_of(argv(path), runs)
        du = rows["du -s --apparent-size -b"]
        print("%s (%d entries, medians of %d runs)" % (title, entries, runs))
        print("  %-32s %9s %9s %10s %9s %9s %9s" % ("", "wall s", "cpu s", "peak MB", "wall/du", "cpu/du", "B/entry"))
        for name, row in rows.items():
            row["wall_vs_du"] = row["wall_s"] / du["wall_s"]
            row["cpu_vs_du"] = row["cpu_s"] / du["cpu_s"] if du["cpu_s"] else 0
            row["bytes_per_entry"] = row["peak_bytes"] / entries
            print("  %-32s %9.3f %9.3f %10.1f %9.2f %9.2f %9.0f" % (
                name, row["wall_s"], row["cpu_s"], row["peak_bytes"] / 1e6, row["wall_vs_du"], row["cpu_vs_du"],
                row["bytes_per_entry"]))
        figures[title] = {"entries": entries, "runs": runs, "tools": rows}
    if json_file:
        with open(json_file, "w") as out:
            json.dump(figures, out, indent=1)


if __name__ == "__main__":
    main()
