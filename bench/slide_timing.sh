#!/usr/bin/env bash
# A slide's start, from its timer's tick to its transition's first step drawn,
# for a show that plays from a folder refusing every write (pictures decoded and
# fitted in memory, made while the slide before rests) against the same show's
# pictures converted into screen-sized bitmaps in a writable folder, in one run,
# at 1920x1080 and 3840x2160, with JPEGs of the screen's size and 12-megapixel
# photos under FitToWindow; and the processor a resting slide costs once the
# next picture is made. Goal: ratio <= 1.05, rest ~0 ms a second.
#
# Runs the native build, then the same program built against the Windows build
# under Wine (the 32-bit build where this kernel runs 32-bit code, else the
# 64-bit one; its lines begin with "wine_"). Needs SSAVER_BUILD (native);
# SSAVER_WIN_BUILD names the Windows build folder, built here when it has no
# ssaver.scr. Fails when a resting slide costs 1 ms of processor a second or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build folder}
rounds=${SLIDE_TIMING_TICKS:-12}
# shellcheck source=../scripts/lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
# shellcheck source=../scripts/lib/build-folder.sh
. "$root/scripts/lib/build-folder.sh"

restless() {  # figures on stdin: fails when a rest costs 1 ms a second or more
  awk '/slide_rest_/ { split($2, f, "="); if (f[2] + 0 >= 1) bad = 1 } END { exit bad }'
}
status=0
native=$(nice "$build/bench/bench_slide_timing" "$rounds")
echo "$native"
restless <<<"$native" || status=1

if wine_can_run_32bit; then kind=win32 WINE=/usr/lib/wine/wine; else kind=win64; fi
winbuild=${SSAVER_WIN_BUILD:-$root/build/$kind}
if [ ! -f "$winbuild/ssaver.scr" ]; then
  [ -f "$winbuild/build.ninja" ] || build_folder_configure "$winbuild" "$kind"
  build_folder_build "$winbuild" ssaver >/dev/null
fi
work=$(mktemp -d /tmp/ssaver-slide-timing.XXXXXX)
cleanup() { wine_session_stop 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
if [ "$kind" = win32 ]; then mingw=i686-w64-mingw32-g++-posix jpeg=libjpeg-i686-w64-mingw32 arch=-msse2
else mingw=x86_64-w64-mingw32-g++-posix jpeg=libjpeg-x86_64-w64-mingw32 arch=; fi
deps=$root/build/deps/$jpeg
# The show's own libraries from the Windows build, and its Win32 half of the file functions.
"$mingw" -O2 -std=c++20 $arch -I"$root/src" -I"$root/tests/unit" -I"$deps/include" "$root/bench/bench_slide_timing.cpp" \
  "$winbuild/src/win32/CMakeFiles/ssaver_win32_file.dir/win32_file.cpp.obj" \
  "$winbuild"/src/{show/libssaver_show,data/libssaver_data,devices/libssaver_devices,transition/libssaver_transition,imaging/libssaver_imaging,base/libssaver_base}.a \
  "$deps/lib/libjpeg.a" -static -o "$work/bench_slide_timing.exe"
echo "slide_timing: the $kind build under Wine"
wine_session_start 1024 768 >/dev/null
wine_out=$( (nice "$WINE" "$work/bench_slide_timing.exe" "$rounds" 2>&1 || true) | tr -d '\r' | sed -n 's/^slide_/wine_slide_/p')
wine_session_stop >/dev/null 2>&1
echo "$wine_out"
[ -n "$wine_out" ] && restless <<<"$wine_out" || status=1
exit "$status"
