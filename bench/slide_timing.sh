#!/usr/bin/env bash
# A slide's start, from its timer's tick to its transition's first step drawn,
# for a show that plays from a folder refusing every write (pictures decoded and
# fitted in memory, made while the slide before rests) against the same show's
# pictures converted into screen-sized bitmaps in a writable folder, in one run,
# at 1920x1080 and 3840x2160, with JPEGs of the screen's size and 12-megapixel
# photos under FitToWindow; and the processor a resting slide costs once the
# next picture is made. Goal: ratio <= 1.05, rest ~0 ms a second.
set -euo pipefail
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build folder}
out=$(nice "$build/bench/bench_slide_timing" "${SLIDE_TIMING_ROUNDS:-4}")
echo "$out"
# The rest must cost next to nothing: under 1 ms of processor a second.
awk '/^slide_rest_/ { split($2, f, "="); if (f[2] + 0 >= 1) bad = 1 } END { exit bad }' <<<"$out" || {
  echo "slide_timing FAILED: a resting slide costs 1 ms of processor a second or more" >&2
  exit 1
}
