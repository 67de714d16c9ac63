#!/usr/bin/env bash
# check_package.sh: installs the package named by ZELVORN_PACKAGE (./dev
# test builds it) with dpkg into a throw-away root, checks what a user and
# polkit find there, removes it and checks that nothing is left. The
# machine's own root is never touched. Exit 77 (skipped) without a package.
set -euo pipefail
deb=${ZELVORN_PACKAGE:-}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "no package to check: run ./dev test, or set ZELVORN_PACKAGE to a zelvorn_*.deb" >&2
  exit 77
fi
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
# The root has no libraries of its own: its dependencies are the machine's.
dpkg_root() { dpkg --root="$root" --force-depends --force-script-chrootless "$@"; }

name=$(basename "$deb")
[[ $name =~ ^zelvorn_[0-9][^_]*_amd64\.deb$ ]] || fail "the package is named $name"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libc6 udisks2 libglib2.0-bin pkexec; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
for wanted in pulseaudio-utils xdg-utils qt6-wayland; do
  [[ $recommends == *"$wanted"* ]] || fail "Recommends lacks $wanted: $recommends"
done

# dpkg lists every dependency the empty root lacks; kept for a failure.
dpkg_root --install "$deb" >"$root/dpkg.log" 2>&1 || { cat "$root/dpkg.log" >&2; fail "dpkg --install"; }
rm "$root/dpkg.log"
usr=$root/usr
for path in bin/zelvorn libexec/zelvorn/zelvorn-remove-helper share/zelvorn/StringMessage.plist \
    share/applications/zelvorn.desktop share/metainfo/io.zelvorn.Zelvorn.metainfo.xml \
    share/icons/hicolor/scalable/apps/zelvorn.svg share/polkit-1/actions/io.zelvorn.Zelvorn.remove.policy; do
  [ -e "$usr/$path" ] || fail "the package does not install /usr/$path"
done

version=$("$usr/bin/zelvorn" --version) || fail "zelvorn --version exited $?"
[ "$version" = "zelvorn $(dpkg-deb --field "$deb" Version)" ] || fail "zelvorn --version said: $version"
about=$(HOME=$root/home XDG_CONFIG_HOME=$root/home/.config "$usr/bin/zelvorn" about --json) || fail "zelvorn about --json exited $?"
python3 -c 'import json, sys; d = json.loads(sys.argv[1]); assert d["osName"] and d["memory"], d' "$about" 2>/dev/null \
  || fail "zelvorn about --json printed: $about"

policy=$usr/share/polkit-1/actions/io.zelvorn.Zelvorn.remove.policy
helper=$(python3 -c '
import sys, xml.etree.ElementTree as ET
for a in ET.parse(sys.argv[1]).iter("annotate"):
    if a.get("key") == "org.freedesktop.policykit.exec.path": print(a.text)' "$policy" 2>/dev/null) || helper=none
[ "$helper" = /usr/libexec/zelvorn/zelvorn-remove-helper ] || fail "the polkit action names $helper"
if [ -x "$root$helper" ]; then
  owner=$(stat -c %U:%G "$root$helper")
  [ "$owner" = root:root ] || fail "the helper is owned by $owner"
else
  fail "the helper the polkit action names is not installed executable"
fi
desktop-file-validate "$usr/share/applications/zelvorn.desktop" | grep -E "error|warning" && fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/io.zelvorn.Zelvorn.metainfo.xml" >/dev/null || fail "appstreamcli validate"

dpkg_root --purge zelvorn >/dev/null
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o -path ./home -prune -o ! -type d -print)
[ -z "$left" ] || fail "left after removal: $left"
dpkg --root="$root" --status zelvorn >/dev/null 2>&1 && fail "dpkg still knows the package"

if [ "$failures" -eq 0 ]; then echo "package: installed, checked and removed"; fi
exit $((failures > 0))
