# A private desktop for running the screen saver under Wine: Xvfb, a PulseAudio
# null sink (so Wine has a mixer and MCI a wave device) and a fresh Wine prefix,
# all in one temporary folder. Source this file, call wine_session_start (or
# wine_session_start_dual), and wine_session_stop on exit (it stops by PID
# everything it started).
#
# Wine's 32-bit loader needs a kernel that runs 32-bit code; some hosts (such
# as paravirtualised VMs) cannot. WINE is the 64-bit loader, which always works
# here; wine_can_run_32bit tells whether the 32-bit build can run as well, on
# the processor itself: a 32-bit loader that only starts through an emulator
# registered with binfmt_misc runs a process a minute, too slow for the suites.
WINE=/usr/lib/wine/wine64

# Debian's qemu-user-binfmt never registers i386 on an x86-64 host, so such an
# entry is one made by hand for a kernel without 32-bit support.
wine_32bit_is_emulated() {
  grep -qsx enabled /proc/sys/fs/binfmt_misc/qemu-i386
}

wine_can_run_32bit() {
  ! wine_32bit_is_emulated && /usr/lib/wine/wine --version >/dev/null 2>&1
}

# Usage: wine_session_start [WIDTH HEIGHT]
# A session on a plain Xvfb screen of WIDTH x HEIGHT (1024 x 768 by default).
wine_session_start() {
  local width=${1:-1024} height=${2:-768}
  [[ $width =~ ^[0-9]+$ && $height =~ ^[0-9]+$ ]] ||
    { echo "wine_session_start: WIDTH HEIGHT in pixels, not '$*'" >&2; return 2; }
  wine_session_open
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
    3>"$WS_DIR/display" >"$WS_DIR/xvfb.log" 2>&1 &
  WS_PIDS+=($!)
  wine_session_await_display
  wine_session_start_wine
}

# Usage: wine_session_start_dual right-of|left-of
# A session on Xorg's dummy driver: a 1280x1024 primary monitor and a 1024x768
# one beside it, on the given side, with display modes that can be switched.
wine_session_start_dual() {
  local side=${1:-}
  [[ $side == right-of || $side == left-of ]] ||
    { echo "wine_session_start_dual: right-of or left-of, not '$side'" >&2; return 2; }
  wine_session_open
  Xorg -displayfd 3 -noreset -nolisten tcp -config "$(dirname "${BASH_SOURCE[0]}")/xorg-dummy.conf" \
    -logfile "$WS_DIR/xorg.log" 3>"$WS_DIR/display" >"$WS_DIR/xorg.out" 2>&1 &
  WS_PIDS+=($!)
  wine_session_await_display
  wine_session_layout "$side"
  wine_session_start_wine
}

# The session's folder and environment, before its X server starts.
wine_session_open() {
  WS_DIR=$(mktemp -d /tmp/ssaver-wine.XXXXXX)
  WS_PIDS=()
  mkdir -p "$WS_DIR/run" "$WS_DIR/home"
  chmod 700 "$WS_DIR/run"
  # What the session changes in the caller's environment, put back by wine_session_stop.
  WS_SAVED_ENV=()
  local name
  for name in HOME XDG_RUNTIME_DIR WINEPREFIX WINEDEBUG WINEDLLOVERRIDES DISPLAY; do
    if [ -n "${!name+set}" ]; then WS_SAVED_ENV+=("$name=${!name}"); else WS_SAVED_ENV+=("$name"); fi
  done
  export HOME="$WS_DIR/home" XDG_RUNTIME_DIR="$WS_DIR/run"
  export WINEPREFIX="$WS_DIR/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The server picks a free display itself and names it through -displayfd
  # into this file: checking lock files first would race with a second session
  # starting.
  : >"$WS_DIR/display"
}

# Waits for the X server just started to name its display, and exports DISPLAY.
wine_session_await_display() {
  local display=""
  for _ in $(seq 200); do
    display=$(tr -dc '0-9' <"$WS_DIR/display")
    [ -n "$display" ] && [ -e "/tmp/.X11-unix/X${display}" ] && break
    display=""
    sleep 0.1
  done
  [ -n "$display" ] || wine_session_fail "the X server did not start in 20 s (see $WS_DIR/x*.log)"
  export DISPLAY=":$display"
}

# PulseAudio's null sink and a fresh Wine prefix on the session's display.
wine_session_start_wine() {
  pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --load="module-null-sink sink_name=nul" --load="module-native-protocol-unix" \
    >"$WS_DIR/pulse.log" 2>&1 &
  WS_PIDS+=($!)
  local ready=0
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && { ready=1; break; }; sleep 0.1; done
  [ "$ready" = 1 ] || wine_session_fail "PulseAudio did not start in 10 s (see $WS_DIR/pulse.log)"

  "$WINE" wineboot -i >"$WS_DIR/wineboot.log" 2>&1 || wine_session_fail "wineboot failed (see $WS_DIR/wineboot.log)"
  wine_prefix_fonts
  # No window manager here: unmanaged windows hide without stalls, and relative
  # mouse moves are not accelerated, so input lands where the tests send it.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Control Panel\Mouse' /v MouseSpeed /d 0 /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
}

# Places the second monitor of the dual desktop right-of or left-of the primary
# one and restarts Wine's server, which caches the display layout.
wine_session_layout() {
  local _ placed=0
  for _ in $(seq 50); do
    xrandr --output DUMMY0 --mode 1280x1024 --primary >/dev/null 2>&1 || true
    xrandr --addmode DUMMY1 1024x768 >/dev/null 2>&1 || true
    xrandr --output DUMMY1 --mode 1024x768 "--$1" DUMMY0 >/dev/null 2>&1 || true
    [ "$(xrandr --listmonitors 2>/dev/null | head -1)" = "Monitors: 2" ] && { placed=1; break; }
    sleep 0.2
  done
  [ "$placed" = 1 ] || wine_session_fail "the second monitor could not be placed $1 the first in 10 s"
  if [ -d "${WINEPREFIX:-/nonexistent}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
}

# Usage: wine_session_small_disk SIZE   (SIZE as mount takes it: 16m)
# A file system of SIZE in the session folder, for tests that fill a disk to the
# brim: its Windows path (Wine's Z: drive is /) goes to SSAVER_SMALL_DISK.
# Mounting needs root; without it the variable stays unset and those tests say
# that they could not check.
wine_session_small_disk() {
  local dir="$WS_DIR/small-disk"
  unset SSAVER_SMALL_DISK
  mkdir -p "$dir"
  if [ "$(id -u)" = 0 ] && mount -t tmpfs -o "size=$1,mode=1777" tmpfs "$dir" 2>/dev/null; then
    WS_SMALL_DISK=$dir
    export SSAVER_SMALL_DISK="Z:${dir//\//\\}"
  else
    echo "wine_session_small_disk: cannot mount a file system here; the full-disk tests will not check" >&2
  fi
}

# Wine draws caption buttons with its Marlett font and falls back to Tahoma and
# MS Sans Serif for the dialogs, but a fresh prefix enumerates only the
# fontconfig folders, not the fonts that fonts-wine puts under /usr/share/wine:
# without this copy the close box shows as the letter "r" and the dialog takes
# a substitute font.
wine_prefix_fonts() {
  local fonts="${WINEPREFIX:?}/drive_c/windows/Fonts" font
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/*.tt[fc]; do
    [ -e "$font" ] && cp -n "$font" "$fonts/"
  done
  return 0
}

# Usage: wine_install_prefix FOLDER
# A fresh Wine prefix of its own at FOLDER (exported as WINEPREFIX), made as
# the session's is, for a suite that installs into Windows from the start; a
# failed boot ends the calling script with wineboot's words.
wine_install_prefix() {
  export WINEPREFIX=$1
  "$WINE" wineboot -i >"$1.wineboot.log" 2>&1 || { cat "$1.wineboot.log" >&2; exit 1; }
  wine_prefix_fonts
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
}

# Stops the session and the calling script with a message on standard error.
wine_session_fail() {
  echo "wine-session: $*" >&2
  wine_session_stop
  exit 1
}

wine_session_stop() {
  [ -n "${WS_DIR:-}" ] || return 0
  WINEPREFIX="$WS_DIR/prefix" wineserver -k >/dev/null 2>&1 || true
  local pid
  for pid in "${WS_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${WS_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "${WS_SMALL_DISK:-}" ]; then umount "$WS_SMALL_DISK" 2>/dev/null || umount -l "$WS_SMALL_DISK" || true; fi
  WS_SMALL_DISK=
  unset SSAVER_SMALL_DISK
  rm -rf "$WS_DIR"
  WS_DIR=
  local saved
  for saved in "${WS_SAVED_ENV[@]}"; do
    if [[ $saved == *=* ]]; then export "${saved%%=*}=${saved#*=}"; else unset "$saved"; fi
  done
  WS_SAVED_ENV=()
}
