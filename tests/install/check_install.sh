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

# The program has no command line and no end of its own: still running
# after three seconds means it started (timeout's status 124).
status=0
(cd "$prefix" && QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/velmora") || status=$?
[ "$status" -eq 124 ] || fail "the installed program ended with status $status"
echo "installed and started from $prefix"
