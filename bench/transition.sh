#!/usr/bin/env bash
# Transition steps on 32-bit frames: every style's median step time at 1920x1080 and 3840x2160,
# on the component's two threads and on one, against a full-frame 32-bit memcpy of the same
# size in the same run; the worst style per size here, every style in
# $SSAVER_BUILD/bench/transition_styles.txt. Fails when a style does not end on its target.
set -euo pipefail
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build folder}
nice "$build/bench/bench_transition" "$build/bench/transition_styles.txt"
echo "transition per-style lines: $build/bench/transition_styles.txt"
