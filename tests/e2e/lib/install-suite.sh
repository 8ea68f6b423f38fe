# What the install suites (installer_test.sh, msi_test.sh,
# signed_setup_test.sh) share: the authoring helper built for this machine
# checked, a work folder of their own (the fresh Wine prefix goes in it) that
# is removed with its wineserver at the end, the pictures of a show's two
# versions, and a path as Wine's Z: drive names it.

# install_suite_start SUITE HOST_SSAVER_MAKE TEMPORARY_NAME: sets $work.
install_suite_start() {
  if [ ! -x "$2" ]; then
    echo "$1: no ssaver-make for this machine at $2 (build the native folder first)" >&2
    exit 1
  fi
  work=$(mktemp -d "/tmp/ssaver-$3.XXXXXX")
  trap install_suite_cleanup EXIT
}

install_suite_cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}

# Version 1 in $work/pictures1: red, green, blue. Version 2 in
# $work/pictures2: yellow, magenta.
make_two_versions_pictures() {
  local picture
  mkdir -p "$work/pictures1" "$work/pictures2"
  for picture in 1:red 2:lime 3:blue; do
    convert -size 320x240 "xc:${picture#*:}" "$work/pictures1/${picture%%:*}.jpg"
  done
  for picture in 1:yellow 2:magenta; do
    convert -size 320x240 "xc:${picture#*:}" "$work/pictures2/${picture%%:*}.jpg"
  done
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
