#!/bin/bash
# The window's untimed 2D run of the 50-body gravity ring (20,000 steps of
# 1e-4) against the probe's run of the same work files, under one Xvfb, timed
# in pairs (A B A B ...), a frame every step and every 10 steps. The window's
# process also starts Qt and opens its window (about 0.15 s that the probe
# does not spend), so each pair is timed again for a single step, and the
# run's own ratio is (A - A_1 step) / (B - B_1 step), from the medians.
#   usage: bench/window_run/measure.sh [BUILD_DIR] [RUNS]   (default build, 7)
# Needs Xvfb and farm-bench; pin it to two processors (taskset -c) on a
# machine whose processors run at different speeds.
set -eu
BUILD=$(realpath "${1:-build}")
RUNS=${2:-7}
RING=$(mktemp -d)
OUT=$(mktemp)
for N in $(seq 90 130); do [ -e "/tmp/.X$N-lock" ] || break; done
Xvfb ":$N" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XPID=$!
trap 'kill $XPID 2>/dev/null; rm -rf "$RING" "$OUT"' EXIT
export DISPLAY=":$N"
sleep 1
"$BUILD/bench/velmora-window-run" write "$RING"

# pair STEPS EVERY: prints the medians "A_wall B_wall A/B_wall".
pair() {
  farm-bench -n "$RUNS" --timeout 900 --vs "$BUILD/tools/probe/velmora-probe run $RING $1" \
    -- "$BUILD/bench/velmora-window-run" run "$1" "$2" >"$OUT" 2>&1
  awk '/^A wall s/ {a=$5} /^B wall s/ {b=$5} /^A\/B wall/ {r=$4} END {print a, b, r}' "$OUT"
}

for EVERY in 1 10; do
  read -r A B R < <(pair 20000 "$EVERY")
  read -r A1 B1 _ < <(pair 1 "$EVERY")
  awk -v e="$EVERY" -v a="$A" -v b="$B" -v r="$R" -v a1="$A1" -v b1="$B1" 'BEGIN {
    printf "frame every %2d step(s): window %.3f s, probe %.3f s, paired ratio %.2f (whole processes)\n", e, a, b, r
    printf "    one step: window %.3f s, probe %.3f s; the 20,000-step runs alone: ratio %.2f\n", a1, b1, (a - a1) / (b - b1) }'
done
