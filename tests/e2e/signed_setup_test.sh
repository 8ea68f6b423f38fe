#!/usr/bin/env bash
# A signed setup program as Windows gets it: made by the authoring helper built
# for this machine with this build's screen saver, signed with a certificate
# the test makes, and installed silently in a Wine prefix of its own. The
# setup program, the uninstaller it wrote (signed by makensis's
# !uninstfinalize before it was packed) and the screen saver it installed each
# pass `osslsigncode verify` against that certificate; the signed setup
# program still passes its own damage check, and the signed uninstaller still
# removes the show. Run by ctest inside a session of scripts/lib/wine-session.sh.
# Usage: signed_setup_test.sh HOST_SSAVER_MAKE SCR WINE_LOADER
set -euo pipefail
make=$1 scr=$2 loader=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/lib/wine-session.sh
. "$here/../../scripts/lib/wine-session.sh"
# shellcheck source=../signing/test_certificate.sh
. "$here/../signing/test_certificate.sh"
# shellcheck source=lib/install-suite.sh
. "$here/lib/install-suite.sh"
install_suite_start signed_setup_test "$make" signed-setup
failures=0
check() {  # description command...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}

make_test_certificate "$work" "sea pass"
mkdir "$work/pictures"
convert -size 320x240 xc:red "$work/pictures/1.jpg"
"$make" installer "$work/Sea-setup.exe" --name Sea --scr "$scr" --sign-pfx "$work/cert.pfx" \
  --sign-password-file "$work/password.txt" --seconds 60 --style none "$work/pictures" "$work/show" >/dev/null
check "the setup program verifies" verify_signed "$work" "$work/Sea-setup.exe"

export WINEPREFIX="$work/prefix"
"$WINE" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
wineserver -w
status=0
"$loader" "$work/Sea-setup.exe" /S >"$work/setup.log" 2>&1 || status=$?
wineserver -w
check "the signed setup program installs (exit code $status)" test "$status" = 0

drive=$WINEPREFIX/drive_c
uninstaller=$(find "$drive" -ipath '*/ssaver/Sea/Uninstall.exe' | head -n1)
installed_scr=$(find "$drive/windows/system32" "$drive/windows/syswow64" -maxdepth 1 -iname Sea.scr 2>/dev/null | head -n1)
check "the uninstaller is installed" test -n "$uninstaller"
check "the screen saver is installed" test -n "$installed_scr"
[ -n "$installed_scr" ] && check "the installed screen saver verifies" verify_signed "$work" "$installed_scr"
if [ -n "$uninstaller" ]; then
  check "the installed uninstaller verifies" verify_signed "$work" "$uninstaller"
  status=0
  "$loader" "$(printf 'Z:%s' "${uninstaller//\//\\}")" /S >"$work/uninstall.log" 2>&1 || status=$?
  wineserver -w
  check "the signed uninstaller runs (exit code $status)" test "$status" = 0
fi
# The uninstaller copies itself away and is gone once that copy has ended.
for _ in $(seq 1 50); do
  [ -n "$(find "$drive" -ipath '*/ssaver/Sea' 2>/dev/null)" ] || break
  sleep 0.2
done
check "the signed uninstaller removed the show" test -z "$(find "$drive" -ipath '*/ssaver/Sea*' -o -iname 'Sea.scr' -o -iname 'Sea.ini' | head -n1)"
[ "$failures" = 0 ] || { echo "$failures failed" >&2; exit 1; }
