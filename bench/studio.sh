#!/usr/bin/env bash
# The studio's new show against ssaver-make.exe, both of one Windows build
# under Wine on Xvfb: STUDIO_BENCH_PHOTOS (200) photo-like 4000x3000 JPEGs
# with their EXIF orientations mixed, on a tmpfs, made into a show by
#   ssaver-make.exe <photos> <show>
#   ssaver-studio.exe --make <photos> <show>   (File > New, Save As, closed)
# as whole processes, interleaved, median of STUDIO_BENCH_RUNS (3) runs; the
# peak memory of each process (its peak working set, which Wine takes from
# the resident set's high-water mark: /usr/bin/time's maximum resident size).
# Then studio_probe.exe (bench/win32) times the window's every answer to a
# message sent every 10 ms, while the studio makes the show and while it
# opens the show made and fills its list with small pictures. Prints:
#   studio_new_show_<N>x4000x3000 ours=<ms> ssaver_make=<ms> ratio=<ours/ssaver_make>   (goal <= 1.05)
#   studio_new_show_<N>x4000x3000 peak_kb ours=<kb> ssaver_make_plus_100kb_a_slide=<kb> ratio=<ours/that>   (goal <= 1)
#   studio_answers_<phase> worst_ms=<ms> p99_ms=<ms> bound=100 ratio=<worst/bound>   (goal <= 1)
#     phases: scan (the new show's pictures read), save (the unattended save,
#     on the save's worker as Save As saves), open (the saved show opened from the
#     command line, until its rows are listed) and thumbnails (from then until
#     every row's picture is in)
#   studio_first_thumbnail after_start=<ms> bound=1000 ratio=<after_start/bound>   (goal <= 1)
#     the show opened from the command line: from the studio's start to the
#     second row's picture on the screen (the first row is selected, tinted)
#   studio_first_thumbnail after_rows=<ms> bound=1000 ratio=...
#     the same, from the rows listed (the open read the folder) to that picture
# Runs the 32-bit build where this kernel runs 32-bit code, else the 64-bit
# build (it says which); SSAVER_WIN_BUILD names another Windows build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${STUDIO_BENCH_RUNS:-3}
photos=${STUDIO_BENCH_PHOTOS:-200}
# shellcheck source=../scripts/lib/wine-session.sh
. "$root/scripts/lib/wine-session.sh"
# shellcheck source=../scripts/lib/build-folder.sh
. "$root/scripts/lib/build-folder.sh"
# shellcheck source=lib/camera-photos.sh
. "$root/bench/lib/camera-photos.sh"

if wine_can_run_32bit; then kind=win32; WINE=/usr/lib/wine/wine; else kind=win64; WINE=/usr/lib/wine/wine64; fi
winbuild=${SSAVER_WIN_BUILD:-$root/build/$kind}
[ -f "$winbuild/build.ninja" ] || build_folder_configure "$winbuild" "$kind"
build_folder_build "$winbuild" ssaver_make ssaver_studio_exe >/dev/null
echo "studio: the $kind build under Wine$([ "$kind" = win64 ] && echo ' (this kernel runs no 32-bit code)')"

work=$(mktemp -d /dev/shm/ssaver-studio.XXXXXX)
cleanup() { wine_session_stop >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
mingw=x86_64-w64-mingw32-g++-posix
[ "$kind" = win32 ] && mingw=i686-w64-mingw32-g++-posix
"$mingw" -O2 -static -municode -o "$work/studio_probe.exe" "$root/bench/win32/studio_probe.cpp" -lgdi32 -luser32

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.0f", m}'; }
ratio() { awk -v o="$1" -v p="$2" 'BEGIN {printf "%.2f", o / p}'; }
field() { sed -n "s/.*\\b$1=\\([-0-9.]*\\).*/\\1/p"; }
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

make_camera_photos "$work/photos" "$photos"
pictures=$(windows_path "$work/photos")
show=$(windows_path "$work/show")
maker=$(windows_path "$winbuild/ssaver-make.exe")
studio=$(windows_path "$winbuild/ssaver-studio.exe")

wine_session_start 1024 768 >/dev/null
# A show counts only when it holds every photo.
made_all() {
  if [ ! -f "$work/show/Image$(printf %03d "$photos").dat" ] || [ -f "$work/show/Image$(printf %03d $((photos + 1))).dat" ]; then
    echo "studio: $1 did not make a show of all $photos photos" >&2
    exit 1
  fi
}
# One timed run: wall ms and peak resident KB.
timed() {  # who, command...
  local who=$1 t0 kb
  shift
  rm -rf "$work/show"
  t0=$(now_ns)
  kb=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
  echo "$(( ($(now_ns) - t0) / 1000000 )) $kb" >>"$work/$who.t"
  made_all "$who"
}
: >"$work/studio.t"; : >"$work/maker.t"
for ((r = 0; r < runs; r++)); do
  if ((r % 2)); then
    timed studio "$WINE" "$studio" --make "$pictures" "$show"
    timed maker "$WINE" "$maker" "$pictures" "$show"
  else
    timed maker "$WINE" "$maker" "$pictures" "$show"
    timed studio "$WINE" "$studio" --make "$pictures" "$show"
  fi
done
case=studio_new_show_${photos}x4000x3000
o=$(cut -d' ' -f1 "$work/studio.t" | median); m=$(cut -d' ' -f1 "$work/maker.t" | median)
echo "$case ours=$o ssaver_make=$m ratio=$(ratio "$o" "$m") (runs: $(cut -d' ' -f1 "$work/studio.t" | tr '\n' ' ')/ $(cut -d' ' -f1 "$work/maker.t" | tr '\n' ' '))"
ok=$(cut -d' ' -f2 "$work/studio.t" | sort -n | tail -1); mk=$(cut -d' ' -f2 "$work/maker.t" | sort -n | tail -1)
floor=$((mk + 100 * photos))
echo "$case peak_kb ours=$ok ssaver_make=$mk ssaver_make_plus_100kb_a_slide=$floor ratio=$(ratio "$ok" "$floor")"

# The window's answers: while it makes the show, then while it opens it.
rm -rf "$work/show"
"$WINE" "$work/studio_probe.exe" "$studio" --make "$pictures" "$show" 2>/dev/null | tr -d '\r' >"$work/making"
made_all "the probed studio"
"$WINE" "$work/studio_probe.exe" "$studio" "$show" 2>/dev/null | tr -d '\r' >"$work/opening"
status=0
report_phase() {  # file, phase, name
  local line
  line=$(grep "^phase=$2 " "$1" || true)
  if [ -z "$line" ]; then
    echo "studio_answers_$3 FAILED: the probe saw no answer in this phase" >&2
    status=1
    return
  fi
  local worst p99 answers
  worst=$(field worst_ms <<<"$line"); p99=$(field p99_ms <<<"$line"); answers=$(field answers <<<"$line")
  echo "studio_answers_$3 worst_ms=$worst p99_ms=$p99 answers=$answers bound=100 ratio=$(ratio "$worst" 100)"
}
report_phase "$work/making" scan scan
report_phase "$work/making" save save
report_phase "$work/opening" open open
report_phase "$work/opening" thumbnails thumbnails
first=$(tail -1 "$work/opening" | field first_thumbnail_ms); all=$(tail -1 "$work/opening" | field all_thumbnails_ms)
after_rows=$(tail -1 "$work/opening" | field first_after_rows_ms)
for figure in "$first" "$after_rows"; do
  if [ -z "$figure" ] || [ "${figure%%.*}" -lt 0 ]; then
    echo "studio_first_thumbnail FAILED: no picture was seen in the list ($(tail -1 "$work/opening") / $(tail -1 "$work/making"))" >&2
    status=1
  fi
done
[ "$status" = 0 ] || exit 1
echo "studio_first_thumbnail after_start=$first bound=1000 ratio=$(ratio "$first" 1000) (every row's picture after $all ms)"
echo "studio_first_thumbnail after_rows=$after_rows bound=1000 ratio=$(ratio "$after_rows" 1000)"
