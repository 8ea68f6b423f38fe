#!/usr/bin/env bash
# A phone's worth of photos into a show: ssaver-make against vipsthumbnail on
# 100 photo-like 4000x3000 JPEGs with their EXIF orientations mixed, both
# fitting them into 1920x1080 at JPEG quality 90 and turning them upright, as
# whole processes on a tmpfs, interleaved, median of several runs; then the
# peak memory of each.
set -euo pipefail
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build folder}
ours=$build/tools/ssaver-make
runs=${AUTHORING_BENCH_RUNS:-3}
photos=${AUTHORING_BENCH_PHOTOS:-100}
work=$(mktemp -d /dev/shm/ssaver-authoring.XXXXXX)
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=lib/camera-photos.sh
. "$root/bench/lib/camera-photos.sh"
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
median_ms() { sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.1f", m/1e6}'; }

make_camera_photos "$work/photos" "$photos"
ours_file() { printf '%s/show/Image%03d.jpg\n' "$work" "$1"; }  # the slides come in the photos' name order
vips_file() { printf '%s/thumbs/IMG_%04d.jpg\n' "$work" "$1"; }

# A run that left out a photo, or made one of another size, is no figure: each
# landscape photo fits as 1440x1080, each turned upright to portrait (the
# orientations 5 to 8) as 810x1080.
made_all() {
  local file_of=$1 who=$2 count expected made
  count=$(find "$(dirname "$("$file_of" 1)")" -name '*.jpg' | wc -l)
  expected=$(for ((i = 1; i <= photos; i++)); do
    (( $(camera_photo_orientation "$i") >= 5 )) && echo 810x1080 || echo 1440x1080
  done)
  made=$(for ((i = 1; i <= photos; i++)); do "$file_of" "$i"; done | xargs identify -format '%wx%h\n' 2>/dev/null || true)
  if [ "$count" != "$photos" ] || [ "$made" != "$expected" ]; then
    echo "authoring: $who made $count pictures; sizes by photo (made, expected):" >&2
    paste <(echo "$made") <(echo "$expected") | awk '$1 != $2 {printf "  photo %d: %s, expected %s\n", NR, $1, $2}' >&2
    exit 1
  fi
}

# Both programs turn each photo upright and fit it the same way, so each of
# our pictures must look like vipsthumbnail's: a turn left out, half round or
# mirrored, keeps the size but not the picture. Measured on these scenes: 37
# dB where both agree, 10 to 13 dB for a photo left half turned or mirrored.
looks_like_vips() {
  local i psnr low=0
  for ((i = 1; i <= photos; i++)); do
    psnr=$(compare -metric PSNR "$(ours_file "$i")" "$(vips_file "$i")" null: 2>&1 || true)
    if ! awk -v p="$psnr" 'BEGIN {exit !(p + 0 >= 30)}'; then
      echo "authoring: photo $i (orientation $(camera_photo_orientation "$i")): our picture is $psnr dB from vipsthumbnail's, under 30" >&2
      low=1
    fi
  done
  [ "$low" = 0 ] || exit 1
}

run_ours() {
  rm -rf "$work/show"
  local t0; t0=$(now_ns)
  "$ours" --fit-to 1920x1080 --quality 90 "$work/photos" "$work/show" >/dev/null
  echo $(( $(now_ns) - t0 ))
  made_all ours_file ssaver-make
}
run_vips() {
  rm -rf "$work/thumbs"; mkdir "$work/thumbs"
  local t0; t0=$(now_ns)
  vipsthumbnail --size 1920x1080 -o "$work/thumbs/%s.jpg[Q=90]" "$work"/photos/*.jpg
  echo $(( $(now_ns) - t0 ))
  made_all vips_file vipsthumbnail
}

: >"$work/ours.t"; : >"$work/vips.t"
for ((i = 0; i < runs; i++)); do
  if ((i % 2)); then
    run_ours >>"$work/ours.t"; run_vips >>"$work/vips.t"
  else
    run_vips >>"$work/vips.t"; run_ours >>"$work/ours.t"
  fi
done
looks_like_vips
o=$(median_ms <"$work/ours.t"); v=$(median_ms <"$work/vips.t")
echo "authoring_${photos}x4000x3000 ours=$o vipsthumbnail=$v ratio=$(awk -v o="$o" -v v="$v" 'BEGIN {printf "%.2f", o/v}')"
rm -rf "$work/show" "$work/thumbs"; mkdir "$work/thumbs"
rss_ours=$(/usr/bin/time -f %M "$ours" --fit-to 1920x1080 --quality 90 "$work/photos" "$work/show" 2>&1 >/dev/null | tail -1)
rss_vips=$(/usr/bin/time -f %M vipsthumbnail --size 1920x1080 -o "$work/thumbs/%s.jpg[Q=90]" "$work"/photos/*.jpg 2>&1 >/dev/null | tail -1)
# The memory runs are figures only if they made the same pictures.
made_all ours_file ssaver-make
made_all vips_file vipsthumbnail
looks_like_vips
echo "authoring_${photos}x4000x3000 peak_rss_kb ours=$rss_ours vipsthumbnail=$rss_vips ratio=$(awk -v o="$rss_ours" -v v="$rss_vips" 'BEGIN {printf "%.2f", o/v}')"
