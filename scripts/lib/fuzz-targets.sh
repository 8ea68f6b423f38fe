# The libFuzzer targets of fuzz/, shared by scripts/fuzz and scripts/test.
# Source it, then:
#   fuzz_target_names          every target, one a line, named as in fuzz/fuzz_<name>.cpp
#   fuzz_build DIR [names...]  configures DIR as the clang fuzzing build and builds
#                              the named targets (all by default) and make_seeds
#   fuzz_replay DIR            builds every target in DIR and runs each once over
#                              every file of its committed seed corpus; fails when a
#                              target does not build, has no seeds, or fails on one
# SSAVER_JOBS sets the compile jobs (default: the number of processors).
_fuzz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The source files are the list, so a new target is built and replayed without
# being named anywhere else (fuzz/CMakeLists.txt finds them the same way).
fuzz_target_names() {
  local source
  for source in "$_fuzz_root"/fuzz/fuzz_*.cpp; do
    [ -e "$source" ] || continue
    source=${source##*/fuzz_}
    echo "${source%.cpp}"
  done
}

fuzz_build() {  # build dir, target names...
  local dir=$1
  shift
  local names=("$@")
  [ ${#names[@]} -gt 0 ] || mapfile -t names < <(fuzz_target_names)
  mkdir -p "$dir"
  # Quiet when it builds; the compiler's own words when it does not.
  if ! { CC=clang CXX=clang++ cmake -S "$_fuzz_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSSAVER_FUZZ=ON &&
         cmake --build "$dir" -j "${SSAVER_JOBS:-$(nproc)}" --target make_seeds $(printf 'fuzz_%s ' "${names[@]}"); } \
       >"$dir/build.log" 2>&1; then
    grep -E -A4 'error|FAILED' "$dir/build.log" | head -n 30 >&2 || tail -n 30 "$dir/build.log" >&2
    return 1
  fi
}

# A replay, not a fuzzing run: each seed runs once, so it takes seconds. Every
# seed must be reported as executed; a target that dies before libFuzzer's
# handlers are set up would otherwise pass by running nothing.
fuzz_replay() {  # build dir
  local dir=$1 names name status=0
  mapfile -t names < <(fuzz_target_names)
  if [ ${#names[@]} -eq 0 ]; then
    echo "fuzz replay: no target in $_fuzz_root/fuzz" >&2
    return 1
  fi
  fuzz_build "$dir" "${names[@]}" || { echo "fuzz replay: the targets do not build" >&2; return 1; }
  mkdir -p "$dir/replay"
  for name in "${names[@]}"; do
    local seeds=() log="$dir/replay/$name.log" code=0 executed
    [ -d "$_fuzz_root/fuzz/corpus/$name" ] && mapfile -t seeds < <(find "$_fuzz_root/fuzz/corpus/$name" -type f | sort)
    if [ ${#seeds[@]} -eq 0 ]; then
      echo "fuzz replay: $name has no seeds in fuzz/corpus/$name"
      status=1
      continue
    fi
    "$dir/fuzz/fuzz_$name" -timeout=60 -rss_limit_mb=2560 -artifact_prefix="$dir/replay/$name-" "${seeds[@]}" >"$log" 2>&1 || code=$?
    executed=$(grep -c '^Executed ' "$log" || true)
    if [ "$code" -ne 0 ] || [ "$executed" -ne ${#seeds[@]} ]; then
      echo "fuzz replay: $name FAILED: exit code $code, $executed of ${#seeds[@]} seeds run; the log's end ($log):"
      tail -n 15 "$log" | sed 's/^/  /'
      status=1
      continue
    fi
    echo "fuzz replay: $name: ${#seeds[@]} seeds, no finding"
  done
  return $status
}
