#!/usr/bin/env bash
# The B-spline resampler beside its peers, on 4000x3000 -> 1920x1080 and
# 1280x720 -> 3840x2160. Prints per case and peer
#   resample_<case> ours=<ms> <peer>=<ms> ratio=<ours/peer>
# then whether our fast loops match the plain ones, then peak RSS per case.
#
# Method: every tool runs RESAMPLE_RUNS times (7 by default), interleaved, the
# order rotating from run to run; each figure is a median. Ours and stb are
# timed in process around the rescale call alone (reading the picture and
# allocating the target are outside). The command-line peers are timed as whole
# processes, and their median time for a no-op is taken off, so that start-up
# and file I/O are not counted against them. A no-op reads the whole input and
# writes a picture of the target size, as the resize does:
#   ImageMagick  `convert -extent`, which decodes the whole input first;
#   libvips      reads lazily (`vips embed` would read only the part it keeps),
#                so its no-op is three timings: `vips avg` (reads every pixel)
#                plus `vips black` of the target size (writes it) less `vips
#                black` of 1x1 (the second process start).
# A peer whose difference comes out at 0 or less is reported as a warning, not
# as a ratio. Peak RSS is whole-process for everyone. Work files are in /dev/shm.
set -euo pipefail
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build directory}
bench=$build/bench/bench_resample
runs=${RESAMPLE_RUNS:-7}
im=/usr/bin/convert   # not /usr/local/bin/convert, which may be something else
work=$(mktemp -d /dev/shm/resample.XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
wall_ms() {  # runs a command, prints its wall time in ms
  local t0 t1
  t0=$(now_ns); "$@" >/dev/null 2>&1; t1=$(now_ns)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b - a) / 1e6}'
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

run_tool() {  # tool sw sh dw dh -> one timing in ms
  local tool=$1 sw=$2 sh=$3 dw=$4 dh=$5
  local in=$work/in_${sw}x$sh
  case $tool in
    ours) "$bench" ours "$in.ppm" "$dw" "$dh" | sed 's/ms=\([0-9.]*\).*/\1/' ;;
    stb) "$bench" stb "$in.ppm" "$dw" "$dh" | sed 's/ms=\([0-9.]*\).*/\1/' ;;
    imagemagick) wall_ms "$im" "$in.ppm" -filter Spline -resize "${dw}x${dh}!" "$work/out_im.ppm" ;;
    imagemagick_noop) wall_ms "$im" "$in.ppm" -extent "${dw}x${dh}" "$work/out_im.ppm" ;;
    vips) wall_ms vips resize "$in.v" "$work/out_vips.v" "$(hscale "$@")" --vscale "$(vscale "$@")" --kernel cubic ;;
    vips_read) wall_ms vips avg "$in.v" ;;
    vips_write) wall_ms vips black "$work/out_vips.v" "$dw" "$dh" --bands 3 ;;
    vips_start) wall_ms vips black "$work/out_vips.v" 1 1 --bands 3 ;;
  esac
}
hscale() { awk -v s="$2" -v d="$4" 'BEGIN {printf "%.10f", d / s}'; }
vscale() { awk -v s="$3" -v d="$5" 'BEGIN {printf "%.10f", d / s}'; }

tools=(ours imagemagick imagemagick_noop vips vips_read vips_write vips_start stb)
for size in "4000 3000 1920 1080" "1280 720 3840 2160"; do
  read -r sw sh dw dh <<<"$size"
  name=resample_${sw}x${sh}_to_${dw}x$dh
  in=$work/in_${sw}x$sh
  "$bench" make "$sw" "$sh" "$in.ppm"
  vips copy "$in.ppm" "$in.v"
  # The command-line peers must really make the target size.
  vips resize "$in.v" "$work/check.v" "$(hscale x "$sw" "$sh" "$dw" "$dh")" \
    --vscale "$(vscale x "$sw" "$sh" "$dw" "$dh")" --kernel cubic
  [ "$(vipsheader -f width "$work/check.v")x$(vipsheader -f height "$work/check.v")" = "${dw}x$dh" ] ||
    echo "$name warning: vips made $(vipsheader "$work/check.v")"

  for tool in "${tools[@]}"; do : >"$work/t_$tool"; done
  for ((r = 0; r < runs; r++)); do
    n=${#tools[@]}
    for ((k = 0; k < n; k++)); do
      tool=${tools[$(((k + r) % n))]}
      run_tool "$tool" "$sw" "$sh" "$dw" "$dh" >>"$work/t_$tool"
    done
  done
  ours=$(median <"$work/t_ours")
  noop_imagemagick=$(median <"$work/t_imagemagick_noop")
  noop_vips=$(awk -v r="$(median <"$work/t_vips_read")" -v w="$(median <"$work/t_vips_write")" \
    -v s="$(median <"$work/t_vips_start")" 'BEGIN {printf "%.2f", r + w - s}')
  for peer in imagemagick vips stb; do
    whole=$(median <"$work/t_$peer") noop=""
    case $peer in
      imagemagick) noop=$noop_imagemagick ;;
      vips) noop=$noop_vips ;;
    esac
    if [ -n "$noop" ]; then
      t=$(awk -v a="$whole" -v b="$noop" 'BEGIN {printf "%.2f", a - b}')
    else
      t=$whole
    fi
    if awk -v t="$t" 'BEGIN {exit !(t > 0)}'; then
      awk -v n="$name" -v o="$ours" -v p="$peer" -v t="$t" \
        'BEGIN {printf "%s ours=%.1f %s=%.1f ratio=%.3f\n", n, o, p, t, o / t}'
    else
      echo "$name warning: $peer took $whole ms against $noop ms for its no-op: no ratio (ours=$ours)"
    fi
  done
  echo "$name fast_loops_match_plain=$("$bench" exact "$in.ppm" "$dw" "$dh")"
  echo "$name peak_rss_mb ours=$(("$(peak_kb "$bench" ours "$in.ppm" "$dw" "$dh")" / 1024))" \
    "imagemagick=$(($(peak_kb "$im" "$in.ppm" -filter Spline -resize "${dw}x${dh}!" "$work/out_im.ppm") / 1024))" \
    "vips=$(($(peak_kb vips resize "$in.v" "$work/out_vips.v" "$(hscale x "$sw" "$sh" "$dw" "$dh")" --vscale "$(vscale x "$sw" "$sh" "$dw" "$dh")" --kernel cubic) / 1024))" \
    "stb=$(($(peak_kb "$bench" stb "$in.ppm" "$dw" "$dh") / 1024))"
  rm -f "$work"/in_* "$work"/out_* "$work"/check.v
done
