#!/usr/bin/env bash
# Makes Windows Installer packages of two versions of a show, of the same
# show's name by another publisher and of a show named "win", with the
# authoring helper built for this machine and msitools, and runs the
# end-to-end suite "msi" on them in a Wine prefix of its own, so that each
# install starts from a fresh Windows. Run by ctest inside a session of
# scripts/lib/wine-session.sh (its desktop and sound).
# Usage: msi_test.sh HOST_SSAVER_MAKE SCR WINE_LOADER E2E_TESTS [doctest options]
set -euo pipefail
make=$1 scr=$2 loader=$3 e2e=$4
shift 4
# shellcheck source=../../scripts/lib/wine-session.sh
. "$(dirname "$0")/../../scripts/lib/wine-session.sh"
# shellcheck source=lib/install-suite.sh
. "$(dirname "$0")/lib/install-suite.sh"
install_suite_start msi_test "$make" msi

# Version 1: red, green, blue. Version 2: yellow, magenta. Both by Ann Example.
make_two_versions_pictures
"$make" msi "$work/Tide-1.0.msi" --name Tide --scr "$scr" --show-version 1.0 --author "Ann Example" \
  --seconds 60 --style none --fit "$work/pictures1" "$work/show1" >/dev/null
"$make" --msi "$work/Tide-2.0.msi" --name Tide --scr "$scr" --show-version 2.0 --author "Ann Example" \
  --seconds 60 --style none --fit "$work/pictures2" "$work/show2" >/dev/null
# The same name by another publisher, of a higher version: still not an upgrade.
"$make" msi "$work/Tide-other.msi" --name Tide --scr "$scr" --show-version 3.0 --author "Bob Other" "$work/show2" >/dev/null
"$make" msi "$work/win.msi" --name win --scr "$scr" --author "Ann Example" "$work/show1" >/dev/null
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }

wine_install_prefix "$work/prefix"
SSAVER_MSI_FIRST=$(windows_path "$work/Tide-1.0.msi") \
SSAVER_MSI_FIRST_CODE=$(product_code "$work/Tide-1.0.msi") \
SSAVER_MSI_SECOND=$(windows_path "$work/Tide-2.0.msi") \
SSAVER_MSI_SECOND_CODE=$(product_code "$work/Tide-2.0.msi") \
SSAVER_MSI_OTHER_PUBLISHER=$(windows_path "$work/Tide-other.msi") \
SSAVER_MSI_WIN=$(windows_path "$work/win.msi") \
  "$loader" "$e2e" -ts=msi "$@"
