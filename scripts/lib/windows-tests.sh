# The Windows-side tests of one Windows build folder under Wine: everything on a
# private Xvfb desktop, then the monitor tests on the Xorg dummy driver's two
# monitors, placed right of and then left of the first. Source this file after
# wine-session.sh.

# Usage: run_windows_tests BUILD_DIR
# Here every case has what it needs (scripts/test runs as root, and the small
# disk is this script's own mount), so a case that skips fails the run
# (SSAVER_NO_SKIPS), and so does a build folder, or a filter, with no tests.
run_windows_tests() {
  local dir=$1
  wine_session_start 1024 768
  wine_session_small_disk 16m  # the data-folder fault tests fill it
  windows_ctest "$dir" -E monitors
  wine_session_stop
  echo "== two monitors and switchable display modes (Xorg dummy driver)"
  wine_session_start_dual right-of
  windows_ctest "$dir" -R monitors
  wine_session_layout left-of
  windows_ctest "$dir" -R monitors
  wine_session_stop
}

windows_ctest() {  # build dir, ctest arguments...
  local dir=$1
  shift
  SSAVER_NO_SKIPS=1 ctest --test-dir "$dir" --output-on-failure --no-tests=error "$@"
}
