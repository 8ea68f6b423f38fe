# The Windows-side tests of one Windows build folder under Wine: everything on a
# private Xvfb desktop, then the monitor tests on the Xorg dummy driver's two
# monitors, placed right of and then left of the first. Source this file after
# wine-session.sh.

# Usage: run_windows_tests BUILD_DIR
run_windows_tests() {
  local dir=$1
  wine_session_start 1024 768
  wine_session_small_disk 16m  # the data-folder fault tests fill it
  ctest --test-dir "$dir" --output-on-failure -E monitors
  wine_session_stop
  echo "== two monitors and switchable display modes (Xorg dummy driver)"
  wine_session_start dual right-of
  ctest --test-dir "$dir" --output-on-failure -R monitors
  wine_session_layout left-of
  ctest --test-dir "$dir" --output-on-failure -R monitors
  wine_session_stop
}
