#!/bin/bash
# The window's untimed 2D run of the 50-body gravity ring (20,000 steps of
# 1e-4), reached as a user reaches it (the system opened through "&Abrir...",
# the options dialog and the result window answered), against the probe's run
# of the same work files, under one Xvfb, in pairs (window, probe, window, ...),
# a frame every step and every 10 steps. The window reports the CPU and wall
# time of its run itself; the probe's run is its process's CPU time less that
# of a one-step run (start-up and reading the files). Prints the medians and
# the median of the paired ratios window / probe of the run's CPU time.
#   usage: bench/window_run/measure.sh [BUILD_DIR] [RUNS]   (default build, 7)
# Needs Xvfb. On a machine whose processors run at different speeds, pin it
# to one processor (taskset -c N) so that both sides of a pair run alike.
set -eu
BUILD=$(realpath "${1:-build}")
RUNS=${2:-7}
RING=$(mktemp -d)
for N in $(seq 90 130); do [ -e "/tmp/.X$N-lock" ] || break; done
Xvfb ":$N" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XPID=$!
trap 'kill $XPID 2>/dev/null; rm -rf "$RING"' EXIT
export DISPLAY=":$N"
sleep 1
"$BUILD/bench/velmora-window-run" write "$RING"

# CHILDREN_MS: the CPU milliseconds (user + system) of this shell's finished
# children (read with no subshell, which would count none of them).
children_ms() {
  times >"$RING/times"
  CHILDREN_MS=$(awk 'NR == 2 { ms = 0; for (i = 1; i <= NF; ++i) { split($i, p, "m"); ms += (p[1] * 60 + p[2]) * 1000 }
    printf "%.0f", ms }' "$RING/times")
}
# PROBE_MS: the CPU milliseconds of the probe's run of STEPS steps.
probe_ms() {
  children_ms; local before=$CHILDREN_MS
  "$BUILD/tools/probe/velmora-probe" run "$RING" "$1" >/dev/null
  children_ms; PROBE_MS=$((CHILDREN_MS - before))
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for EVERY in 1 10; do
  : >"$RING/window" && : >"$RING/wall" && : >"$RING/probe" && : >"$RING/ratio"
  for _ in $(seq 0 "$RUNS"); do  # the first pair warms up and is not counted
    # A foreground child, reaped before the probe's accounting starts.
    "$BUILD/bench/velmora-window-run" run 20000 "$EVERY" >"$RING/out" 2>/dev/null
    read -r _ _ CPU _ _ WALL _ <"$RING/out"
    probe_ms 20000; PROBE=$PROBE_MS; probe_ms 1; PROBE=$((PROBE - PROBE_MS))
    echo "${CPU}" >>"$RING/window"; echo "${WALL}" >>"$RING/wall"; echo "$PROBE" >>"$RING/probe"
    awk -v w="$CPU" -v p="$PROBE" 'BEGIN { print w / p }' >>"$RING/ratio"
  done
  for f in window wall probe ratio; do sed -i 1d "$RING/$f"; done
  printf "frame every %2d step(s): run in the window %s ms CPU (%s ms wall), probe %s ms CPU; window / probe %.2f (median of %s pairs)\n" \
    "$EVERY" "$(median <"$RING/window")" "$(median <"$RING/wall")" "$(median <"$RING/probe")" "$(median <"$RING/ratio")" "$RUNS"
done
