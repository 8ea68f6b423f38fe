#!/usr/bin/env bash
# The transition on the screen: the real screen saver under Wine on Xvfb at
# 1920x1080 and 3840x2160 plays a two-slide show (screen-sized bitmaps, slide 1
# at once, slide 2 by a cross-fade, style 103, at delay 10 ms). Another process
# samples five screen pixels every ~2 ms and times the cross-fade from the first
# sample that leaves slide 1 to the first that shows all of slide 2. Prints per
# size, medians of SCREEN_BENCH_RUNS runs (5 by default: now and then a 4K
# window's first paint takes two or three times as long here, at times in two
# runs in a row):
#   screen_<W>x<H> crossfade ours=<ms> designed=<25 x delay> ratio=<ours/designed>
#   screen_<W>x<H> crossfade ours=<ms> fill_blit=<ms> ratio=<ours/fill_blit>
#       fill_blit: a bare loop that fills a 32-bit DIB of the screen's size and
#       blits all of it, 26 times (a transition's frames), in the same session
#   screen_<W>x<H> first_slide_after_first_window ours=<ms>
#       from the X server's mapping of the first window that covers the screen
#       (the show's) to slide 1 whole on the screen
#   screen_<W>x<H> first_slide_after_first_window ours=<ms> first_paint=<ms> ratio=<ours/first_paint>
#       first_paint: the same for a bare window whose picture is ready before it
#       shows and is blitted once, in the same session
#   screen_<W>x<H> first_paint first_blit=<ms>
#       that bare window's one blit, timed inside it: most of first_paint
# A figure needs every one of the runs: where the show missed the cross-fade
# or a floor could not be measured in any run, its rows say FAILED with no
# ratio, and the section exits non-zero.
# Runs the 32-bit build where this kernel runs 32-bit code, else the 64-bit
# build of the same sources (it says which). Needs SSAVER_BUILD (native, for
# ssaver-make); SSAVER_WIN_BUILD names the Windows build folder (default
# build/win32 or build/win64 beside it), built here when it has no ssaver.scr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build folder}
runs=${SCREEN_BENCH_RUNS:-5}
delay=10
convert=/usr/bin/convert
# shellcheck source=../scripts/lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
# shellcheck source=../scripts/lib/build-folder.sh
. "$root/scripts/lib/build-folder.sh"

if wine_can_run_32bit; then kind=win32; WINE=/usr/lib/wine/wine; else kind=win64; fi
winbuild=${SSAVER_WIN_BUILD:-$root/build/$kind}
if [ ! -f "$winbuild/ssaver.scr" ]; then
  [ -f "$winbuild/build.ninja" ] || build_folder_configure "$winbuild" "$kind"
  build_folder_build "$winbuild" ssaver >/dev/null
fi
echo "screen: the $kind build under Wine$([ "$kind" = win64 ] && echo ' (this kernel runs no 32-bit code)')"

work=$(mktemp -d /tmp/ssaver-screen.XXXXXX)
cleanup() { wine_session_stop 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
g++ -O2 -o "$work/screen_sampler" "$root/bench/screen_sampler.cpp" -lX11
mingw=x86_64-w64-mingw32-g++-posix
[ "$kind" = win32 ] && mingw=i686-w64-mingw32-g++-posix
"$mingw" -O2 -static -o "$work/fill_blit.exe" "$root/bench/win32/fill_blit.cpp" -lgdi32
"$mingw" -O2 -static -o "$work/first_paint.exe" "$root/bench/win32/first_paint.cpp" -lgdi32

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { sed -n "s/.*\\b$1=\\([-0-9.]*\\).*/\\1/p"; }
runs_of() { tr '\n' ' ' <"$work/$1"; }
ratio() { awk -v o="$1" -v d="$2" 'BEGIN {printf "%.2f", o / d}'; }
# every_run LIST WHAT: the median of LIST when every run added to it, else
# says in how many runs WHAT happened and fails.
every_run() {
  local n
  n=$(wc -l <"$work/$1")
  if [ "$n" -ne "$runs" ]; then
    echo "screen_$size FAILED: $2 in $n of $runs runs: no ratio" >&2
    return 1
  fi
  median <"$work/$1"
}

status=0
for size in 1920x1080 3840x2160; do
  width=${size%x*} height=${size#*x}
  for list in fade first floor first_floor first_blit; do : >"$work/$list"; done
  for ((r = 0; r < runs; r++)); do
    wine_session_start "$width" "$height" >/dev/null
    rm -rf "$work/pictures" "$work/show"
    mkdir -p "$work/pictures"
    "$convert" -size "$size" xc:'#c82828' -type TrueColor "BMP3:$work/pictures/1.bmp"
    "$convert" -size "$size" xc:'#2828c8' -type TrueColor "BMP3:$work/pictures/2.bmp"
    "$build/tools/ssaver-make" --seconds 1 --style none,103 --delay "$delay" --background 16,24,40 \
      --exe ssaver.scr --ini "$WINEPREFIX/drive_c/windows/ssaver.ini" "$work/pictures" "$work/show" >/dev/null
    "$work/screen_sampler" 90 c82828 2828c8 >"$work/sample" &
    sampler=$!
    "$WINE" "$("$WINE" winepath -w "$winbuild/ssaver.scr" 2>/dev/null)" /s >/dev/null 2>&1 &
    player=$!
    seen=yes
    wait "$sampler" || seen=no
    kill "$player" 2>/dev/null || true
    wineserver -k >/dev/null 2>&1 || true
    wait "$player" 2>/dev/null || true
    line=$(cat "$work/sample")
    if [ "$seen" = yes ]; then
      window=$(field window <<<"$line") a=$(field a <<<"$line") leave=$(field leave_a <<<"$line") b=$(field b <<<"$line")
      awk -v l="$leave" -v b="$b" 'BEGIN {printf "%.1f\n", b - l}' >>"$work/fade"
      awk -v w="$window" -v a="$a" 'BEGIN {printf "%.1f\n", a - w}' >>"$work/first"
    else
      echo "screen_$size run $r: the cross-fade was not seen ($line)" >&2
    fi
    # The floors, in the same X session, with nothing else on the screen.
    "$WINE" "$("$WINE" winepath -w "$work/fill_blit.exe" 2>/dev/null)" 26 2>/dev/null | tr -d '\r' | field ms >>"$work/floor" || true
    "$work/screen_sampler" 30 c82828 2828c8 >"$work/sample" &
    sampler=$!
    "$WINE" "$("$WINE" winepath -w "$work/first_paint.exe" 2>/dev/null)" c82828 2828c8 2>/dev/null |
      tr -d '\r' | field first_blit_ms >>"$work/first_blit" || true
    if wait "$sampler"; then
      line=$(cat "$work/sample")
      awk -v w="$(field window <<<"$line")" -v a="$(field a <<<"$line")" 'BEGIN {printf "%.1f\n", a - w}' >>"$work/first_floor"
    else
      echo "screen_$size run $r: the bare window's first paint was not seen ($(cat "$work/sample"))" >&2
    fi
    wine_session_stop >/dev/null 2>&1
  done
  designed=$((25 * delay))
  if fade=$(every_run fade "the show's cross-fade seen"); then
    first=$(median <"$work/first")
    echo "screen_$size crossfade ours=$fade designed=$designed ratio=$(ratio "$fade" "$designed") (runs: $(runs_of fade))"
    if floor=$(every_run floor "fill_blit timed"); then
      echo "screen_$size crossfade ours=$fade fill_blit=$floor ratio=$(ratio "$fade" "$floor")"
    else
      status=1
    fi
    echo "screen_$size first_slide_after_first_window ours=$first (runs: $(runs_of first))"
    if first_floor=$(every_run first_floor "the bare window's first paint seen"); then
      echo "screen_$size first_slide_after_first_window ours=$first first_paint=$first_floor ratio=$(ratio "$first" "$first_floor") (runs: $(runs_of first_floor))"
    else
      status=1
    fi
  else
    status=1
  fi
  if first_blit=$(every_run first_blit "the bare window's blit timed"); then
    echo "screen_$size first_paint first_blit=$first_blit (runs: $(runs_of first_blit))"
  else
    status=1
  fi
done
exit "$status"
