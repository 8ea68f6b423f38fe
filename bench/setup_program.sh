#!/usr/bin/env bash
# A show's setup program against the show alone: 200 distinct photo-like
# 4000x3000 JPEGs fitted into 1920x1080, made into a show by ssaver-make, then
# into the same show and its setup program by ssaver-make installer (with this
# machine's makensis and the native build standing in for the .scr), on a
# tmpfs, interleaved, median of several runs. The pictures are compressed
# already, and the setup program stores them as they are: its run may take at
# most a quarter longer than the show's. The setup file's size is printed
# beside the show's.
set -euo pipefail
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build folder}
maker=$build/tools/ssaver-make
runs=${SETUP_BENCH_RUNS:-3}
photos=${SETUP_BENCH_PHOTOS:-200}
limit=1.25
work=$(mktemp -d /dev/shm/ssaver-setup.XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
median_ms() { sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.1f", m/1e6}'; }

# Distinct photos: four scenes, each photo one of them rolled by its own
# offset, so that no two slides share their bytes.
mkdir -p "$work/photos"
for scene in 1 2 3 4; do
  /usr/bin/convert -seed "$scene" -size 4000x3000 plasma:fractal -quality 90 "$work/scene$scene.jpg"
done
seq 1 "$photos" | xargs -P "${SSAVER_JOBS:-4}" -I{} sh -c \
  '/usr/bin/convert "$1/scene$(( $2 % 4 + 1 )).jpg" -roll "+$(( $2 * 37 ))+$(( $2 * 23 ))" -quality 90 \
     "$1/photos/IMG_$(printf %04d "$2").jpg"' _ "$work" {}
# The setup program needs a Windows program's headers, not a working one.
scr=$work/ssaver.scr
printf 'MZ' >"$scr"; head -c 58 /dev/zero >>"$scr"; printf '\x40\x00\x00\x00PE\x00\x00\x4c\x01' >>"$scr"
head -c 4096 /dev/zero >>"$scr"

run_show() {
  rm -rf "$work/show"
  local t0; t0=$(now_ns)
  "$maker" --fit-to 1920x1080 --quality 90 "$work/photos" "$work/show" >/dev/null
  echo $(( $(now_ns) - t0 ))
}
run_setup() {
  rm -rf "$work/show" "$work/setup.exe"
  local t0; t0=$(now_ns)
  "$maker" installer "$work/setup.exe" --name Bench --scr "$scr" --fit-to 1920x1080 --quality 90 \
    "$work/photos" "$work/show" >/dev/null
  echo $(( $(now_ns) - t0 ))
}
slides() { find "$work/show" -name 'Image*.jpg' | wc -l; }

: >"$work/show.t"; : >"$work/setup.t"
for ((i = 0; i < runs; i++)); do
  if ((i % 2)); then
    run_show >>"$work/show.t"; run_setup >>"$work/setup.t"
  else
    run_setup >>"$work/setup.t"; run_show >>"$work/show.t"
  fi
done
run_setup >/dev/null
if [ "$(slides)" != "$photos" ] || [ ! -s "$work/setup.exe" ]; then
  echo "setup_program: the show has $(slides) slides of $photos photos, or no setup program was made" >&2
  exit 1
fi
show_bytes=$(du -sb "$work/show" | cut -f1)
setup_bytes=$(stat -c %s "$work/setup.exe")
s=$(median_ms <"$work/setup.t"); o=$(median_ms <"$work/show.t")
ratio=$(awk -v s="$s" -v o="$o" 'BEGIN {printf "%.2f", s/o}')
echo "setup_program_${photos}x4000x3000 ours=$s show_alone=$o ratio=$ratio setup_bytes=$setup_bytes show_bytes=$show_bytes"
if ! awk -v r="$ratio" -v l="$limit" 'BEGIN {exit !(r <= l)}'; then
  echo "setup_program: the setup program took $ratio times the show's time, more than $limit" >&2
  exit 1
fi
