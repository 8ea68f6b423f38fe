#!/usr/bin/env bash
# The B-spline resampler beside its peers, on 4000x3000 -> 1920x1080 and
# 1280x720 -> 3840x2160, each pair on the same number of threads. Prints per case
#   resample_<case> ours=<ms> ours_cpu=<ms> imagemagick=<ms> ratio=<ours/peer>
#       both on two threads; ours_cpu is our processor time over both threads
#   resample_<case> ours=<ms> vips_mitchell=<ms> ratio=<ours/peer>
#       both on two threads. libvips has no B-spline: its `cubic` is Catmull-Rom
#       (sharpening, with negative lobes); of its kernels (nearest, linear,
#       cubic, mitchell, lanczos2, lanczos3) Mitchell-Netravali (B = C = 1/3) is
#       the nearest to the cubic B-spline (B = 1, C = 0), nearer than the tent.
#       Its shrink-first shortcut is off (--gap 0), so it filters every pixel.
#   resample_<case> ours_1thread=<ms> stb=<ms> ratio=<ours/peer>
#       both on one thread: stb_image_resize has no threads
#   resample_<case> ours_cpu=<ms> stb_cpu=<ms> ratio=<ours/peer>
#       processor time, ours over both threads: the work done, which a busy
#       machine's waits do not stretch as they stretch wall time
# then peak RSS per case. Before any timing, our fast row loops must give the
# plain loops' bytes and vips must make the target size; a case where that
# fails, or where a peer cannot be timed (see below), prints FAILED and no
# ratio, and the section exits non-zero.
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
# A peer whose resize does not take longer than its no-op cannot be timed.
# Peak RSS is whole-process for everyone. Work files are in /dev/shm.
set -euo pipefail
build=${SSAVER_BUILD:?set SSAVER_BUILD to the native build directory}
bench=$build/bench/bench_resample
runs=${RESAMPLE_RUNS:-7}
im=/usr/bin/convert   # not /usr/local/bin/convert, which may be something else
export VIPS_CONCURRENCY=2
work=$(mktemp -d /dev/shm/resample.XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
wall_ms() {  # runs a command, prints its wall time in ms
  local t0 t1
  t0=$(now_ns)
  "$@" >/dev/null 2>"$work/stderr" || { echo "failed: $* ($(cat "$work/stderr"))" >&2; return 1; }
  t1=$(now_ns)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", (b - a) / 1e6}'
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p"; }
scale() { awk -v s="$1" -v d="$2" 'BEGIN {printf "%.10f", d / s}'; }

# peer_command imagemagick|vips sw sh dw dh: sets `command` to that peer's resize.
peer_command() {
  case $1 in
    imagemagick) command=("$im" "$work/in.ppm" -limit thread 2 -filter Spline -resize "$4x$5!" "$work/out_im.ppm") ;;
    vips)
      command=(vips resize "$work/in.v" "$work/out_vips.v" "$(scale "$2" "$4")" --vscale "$(scale "$3" "$5")"
        --kernel mitchell --gap 0) ;;
  esac
}

run_tool() {  # tool sw sh dw dh -> one timing in ms
  local tool=$1 dw=$4 dh=$5
  case $tool in
    ours | ours_1thread | stb)
      "$bench" "${tool/_/-}" "$work/in.ppm" "$dw" "$dh" >"$work/line"
      field cpu_ms <"$work/line" >>"$work/t_${tool}_cpu"
      field ms <"$work/line" ;;
    imagemagick | vips) peer_command "$@"; wall_ms "${command[@]}" ;;
    imagemagick_noop) wall_ms "$im" "$work/in.ppm" -extent "${dw}x${dh}" "$work/out_im.ppm" ;;
    vips_read) wall_ms vips avg "$work/in.v" ;;
    vips_write) wall_ms vips black "$work/out_vips.v" "$dw" "$dh" --bands 3 ;;
    vips_start) wall_ms vips black "$work/out_vips.v" 1 1 --bands 3 ;;
  esac
}

# ratio_line name ours_label ours_ms peer_label peer_ms [extra]: the row, or FAILED when the peer's time is not positive.
ratio_line() {
  if awk -v t="$5" 'BEGIN {exit !(t > 0)}'; then
    awk -v n="$1" -v ol="$2" -v o="$3" -v pl="$4" -v p="$5" -v x="${6:-}" \
      'BEGIN {printf "%s %s=%.1f%s %s=%.1f ratio=%.3f\n", n, ol, o, x, pl, p, o / p}'
  else
    echo "$1 FAILED: $4 took no longer than its no-op ($5 ms net): no ratio" >&2
    return 1
  fi
}

status=0
tools=(ours ours_1thread imagemagick imagemagick_noop vips vips_read vips_write vips_start stb)
for size in "4000 3000 1920 1080" "1280 720 3840 2160"; do
  read -r sw sh dw dh <<<"$size"
  name=resample_${sw}x${sh}_to_${dw}x$dh
  "$bench" make "$sw" "$sh" "$work/in.ppm"
  vips copy "$work/in.ppm" "$work/in.v"
  exact=$("$bench" exact "$work/in.ppm" "$dw" "$dh")
  if [ "$exact" != exact ]; then
    echo "$name FAILED: our fast row loops do not give the plain loops' bytes ($exact): no ratio" >&2
    status=1
    continue
  fi
  peer_command vips "$sw" "$sh" "$dw" "$dh"
  "${command[@]}"
  made=$(vipsheader -f width "$work/out_vips.v")x$(vipsheader -f height "$work/out_vips.v")
  if [ "$made" != "${dw}x$dh" ]; then
    echo "$name FAILED: vips made $made, not ${dw}x$dh: no ratio" >&2
    status=1
    continue
  fi

  for tool in "${tools[@]}" ours_cpu ours_1thread_cpu stb_cpu; do : >"$work/t_$tool"; done
  for ((r = 0; r < runs; r++)); do
    n=${#tools[@]}
    for ((k = 0; k < n; k++)); do
      tool=${tools[$(((k + r) % n))]}
      run_tool "$tool" "$sw" "$sh" "$dw" "$dh" >>"$work/t_$tool"
    done
  done
  ours=$(median <"$work/t_ours")
  imagemagick=$(awk -v a="$(median <"$work/t_imagemagick")" -v b="$(median <"$work/t_imagemagick_noop")" \
    'BEGIN {printf "%.2f", a - b}')
  vips=$(awk -v a="$(median <"$work/t_vips")" -v r="$(median <"$work/t_vips_read")" \
    -v w="$(median <"$work/t_vips_write")" -v s="$(median <"$work/t_vips_start")" 'BEGIN {printf "%.2f", a - (r + w - s)}')
  ratio_line "$name" ours "$ours" imagemagick "$imagemagick" " ours_cpu=$(median <"$work/t_ours_cpu")" || status=1
  ratio_line "$name" ours "$ours" vips_mitchell "$vips" || status=1
  ratio_line "$name" ours_1thread "$(median <"$work/t_ours_1thread")" stb "$(median <"$work/t_stb")" || status=1
  ratio_line "$name" ours_cpu "$(median <"$work/t_ours_cpu")" stb_cpu "$(median <"$work/t_stb_cpu")" || status=1
  peak=("ours=$(($(peak_kb "$bench" ours "$work/in.ppm" "$dw" "$dh") / 1024))")
  peer_command imagemagick "$sw" "$sh" "$dw" "$dh"
  peak+=("imagemagick=$(($(peak_kb "${command[@]}") / 1024))")
  peer_command vips "$sw" "$sh" "$dw" "$dh"
  peak+=("vips_mitchell=$(($(peak_kb "${command[@]}") / 1024))")
  peak+=("stb=$(($(peak_kb "$bench" stb "$work/in.ppm" "$dw" "$dh") / 1024))")
  echo "$name peak_rss_mb ${peak[*]}"
  rm -f "$work"/in.* "$work"/out_*
done
exit "$status"
