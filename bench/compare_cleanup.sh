#!/bin/sh
# Runs the cleanup benchmark and compares it with du and gio:
#   scan wall time <= 1.0 x du, <= 64 bytes of RSS per node,
#   main-thread stall <= 50 ms, Trash <= 1.5 x gio trash.
# usage: bench/compare_cleanup.sh [build-folder [json-out]]
#   (default build/bench; the benchmark's figures go to json-out when given)
set -eu
build=${1:-build/bench}
if [ -n "${2:-}" ]; then
  json=$2
else
  json=$(mktemp)
  trap 'rm -f "$json"' EXIT
fi
QT_QPA_PLATFORM=offscreen "$build/bench/bench_cleanup" --benchmark_format=json --benchmark_repetitions=1 >"$json"
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name): return runs[name]["real_time"]
scan, du = ms("ScanTree"), ms("DuTree")
trash, gio = ms("TrashFiles"), ms("GioTrashFiles")
checks = [
    ("scan / du", scan / du, 1.0, "%.0f ms vs %.0f ms" % (scan, du)),
    ("RSS bytes per node", runs["ScanTree"]["rss_bytes_per_node"], 64, "%d nodes" % runs["ScanTree"]["nodes"]),
    ("main-thread stall ms", runs["ScanTree"]["max_main_stall_ms"], 50, ""),
    ("trash / gio trash", trash / gio, 1.5, "%.0f ms vs %.0f ms" % (trash, gio)),
]
failed = False
for name, value, limit, note in checks:
    ok = value <= limit
    failed |= not ok
    print("%-22s %8.2f  (limit %s) %s %s" % (name, value, limit, "ok" if ok else "OVER", note))
sys.exit(1 if failed else 0)
PY
