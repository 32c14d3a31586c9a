#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the desktop layout: the
# program, its examples, its menu entry and its icon; then starts the
# installed program offscreen and expects it still running after a while.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install check: $*" >&2; exit 1; }
[ -x "$prefix/bin/velmora" ] || fail "no bin/velmora"
examples=("$prefix"/share/velmora/examples/*.vlm)
[ -f "${examples[0]}" ] || fail "no examples in share/velmora/examples"
[ -f "$prefix/share/applications/velmora.desktop" ] || fail "no desktop entry"
[ -f "$prefix/share/icons/hicolor/scalable/apps/velmora.svg" ] || fail "no icon"
grep -qx 'Exec=velmora' "$prefix/share/applications/velmora.desktop" || fail "desktop entry does not run velmora"

# The work folders live in the prefix: a start clears abandoned ones there,
# not in the machine's temporary folder. A first instance is killed and
# leaves its folder behind.
export TMPDIR="$prefix" QT_QPA_PLATFORM=offscreen
"$prefix/bin/velmora" &
killed=$!
for _ in $(seq 100); do
  left=$(compgen -G "$prefix/velmora-??????") && break
  sleep 0.1
done
kill -9 "$killed"
wait "$killed" || true
[ -n "${left:-}" ] && [ -d "$left" ] || fail "the killed program left no work folder"

# The program has no command line and no end of its own: still running
# after three seconds means it started (timeout's status 124). Its start
# removed the killed instance's folder.
status=0
(cd "$prefix" && timeout 3 "$prefix/bin/velmora") || status=$?
[ "$status" -eq 124 ] || fail "the installed program ended with status $status"
[ ! -e "$left" ] || fail "the folder of the killed program is still there"
echo "installed and started from $prefix"
