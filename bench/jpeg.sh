#!/usr/bin/env bash
# JPEG to 24-bit bitmap file: ours (bench_jpeg, which also deletes the .jpg)
# against libjpeg-turbo's own `djpeg -bmp`, both as whole processes on a tmpfs,
# interleaved, median of several runs; then the peak memory of each. A size
# whose pixels differ from djpeg's gets no ratio, and the section fails.
set -euo pipefail
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build folder}
ours=$build/bench/bench_jpeg
runs=${JPEG_BENCH_RUNS:-9}
work=$(mktemp -d /dev/shm/ssaver-jpeg.XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

# Median of the numbers on stdin, in milliseconds with one decimal.
median_ms() { sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.1f", m/1e6}'; }

run_ours() { cp "$1" "$work/slide.jpg"; local t0; t0=$(now_ns); "$ours" "$work/slide.jpg"; echo $(( $(now_ns) - t0 )); }
run_djpeg() { local t0; t0=$(now_ns); djpeg -bmp -outfile "$work/djpeg.bmp" "$1"; echo $(( $(now_ns) - t0 )); }

status=0
for size in 4000x3000 1920x1080; do
  src=$work/src-$size.jpg
  /usr/bin/convert -seed 7 -size "$size" plasma:fractal -quality 90 "$src"
  : >"$work/ours.t"; : >"$work/djpeg.t"
  run_ours "$src" >/dev/null; run_djpeg "$src" >/dev/null  # warm the caches
  for ((i = 0; i < runs; i++)); do
    # Alternate which goes first, so neither always runs on a cooler machine.
    if ((i % 2)); then
      run_ours "$src" >>"$work/ours.t"; run_djpeg "$src" >>"$work/djpeg.t"
    else
      run_djpeg "$src" >>"$work/djpeg.t"; run_ours "$src" >>"$work/ours.t"
    fi
  done
  if ! cmp -s <(tail -c +55 "$work/slide.bmp") <(tail -c +55 "$work/djpeg.bmp"); then
    echo "jpeg_$size FAILED: our pixels differ from djpeg's: no ratio" >&2
    status=1
    continue
  fi
  o=$(median_ms <"$work/ours.t"); d=$(median_ms <"$work/djpeg.t")
  echo "jpeg_$size ours=$o djpeg=$d ratio=$(awk -v o="$o" -v d="$d" 'BEGIN {printf "%.2f", o/d}')"
  cp "$src" "$work/slide.jpg"
  rss_ours=$(/usr/bin/time -f %M "$ours" "$work/slide.jpg" 2>&1 >/dev/null | tail -1)
  rss_djpeg=$(/usr/bin/time -f %M djpeg -bmp -outfile "$work/djpeg.bmp" "$src" 2>&1 >/dev/null | tail -1)
  echo "jpeg_$size peak_rss_kb ours=$rss_ours djpeg=$rss_djpeg"
done
exit "$status"
