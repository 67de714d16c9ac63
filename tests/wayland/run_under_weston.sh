#!/usr/bin/env bash
# run_under_weston.sh PROGRAM [ARGS...]: runs PROGRAM as a Wayland client of
# a headless Weston of its own (Debian's weston), with nothing of an X
# display left, and ends that Weston afterwards. PROGRAM's status is ours.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=zelvorn-test-$$
weston_pid=
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --no-config --width=1280 --height=800 ${ZELVORN_WESTON_OPTIONS:-} >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; echo "weston did not start" >&2; exit 1; }
  sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "weston opened no socket" >&2; exit 1; }
status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland \
  "$@" || status=$?
exit $status
