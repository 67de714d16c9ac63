#!/usr/bin/env bash
# screenshot_under_weston.sh ZELVORN OUT.png: the program's window in a
# headless Weston, as Weston's own screenshooter sees the screen (English,
# settings of its own).
set -euo pipefail
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/shoot.sh" <<SHOT
#!/usr/bin/env bash
cd "$work"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LANG=en_US.UTF-8 "$program" >"$work/zelvorn.log" 2>&1 &
pid=\$!
sleep 8
weston-screenshooter
kill \$pid
wait \$pid || true
SHOT
chmod +x "$work/shoot.sh"
ZELVORN_WESTON_OPTIONS="--debug --use-pixman" "$here/run_under_weston.sh" "$work/shoot.sh"
cp "$work"/wayland-screenshot-*.png "$out"
