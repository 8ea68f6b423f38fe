#!/usr/bin/env bash
# Makes two versions of a show and their setup programs with the authoring
# helper built for this machine and NSIS, two damaged copies of the first (and
# names the first show's folder and this machine's makensis, for the studio's
# own setup file), and
# runs the end-to-end suite "installer" on them in a Wine prefix of its own, so
# that the install starts from a fresh Windows. Run by ctest inside a session of
# scripts/lib/wine-session.sh (its desktop and sound).
# Usage: installer_test.sh HOST_SSAVER_MAKE SCR WINE_LOADER E2E_TESTS [doctest options]
set -euo pipefail
make=$1 scr=$2 loader=$3 e2e=$4
shift 4
# shellcheck source=../../scripts/lib/wine-session.sh
. "$(dirname "$0")/../../scripts/lib/wine-session.sh"
# shellcheck source=lib/install-suite.sh
. "$(dirname "$0")/lib/install-suite.sh"
install_suite_start installer_test "$make" installer

# Version 1: red, green, blue, by Ann Example. Version 2: yellow, magenta, its
# author only in the link caption of its settings dialog.
make_two_versions_pictures
"$make" --installer "$work/Tide-1.0.exe" --name Tide --scr "$scr" --show-version 1.0 --author "Ann Example" \
  --seconds 60 --style none --fit --icon "$work/pictures1/1.jpg" "$work/pictures1" "$work/show1" >/dev/null
"$make" --seconds 60 --style none --fit "$work/pictures2" "$work/show2" >/dev/null
sed -i '5s/.*/Tide Pictures\r/' "$work/show2/Data.dat"
"$make" --installer "$work/Tide-2.0.exe" --name Tide --scr "$scr" --show-version 2.0 "$work/show2" >/dev/null
# Shows named like what a PC already has, and a name full of what NSIS and a
# shell would take for their own; each installs show1's icon, Tide.ico, under
# its own name.
"$make" --installer "$work/Microsoft.exe" --name Microsoft --scr "$scr" "$work/show1" >/dev/null
"$make" --installer "$work/win.exe" --name win --scr "$scr" "$work/show1" >/dev/null
"$make" --installer "$work/odd-name.exe" --name "Sea \$HOME & Sky's" --scr "$scr" "$work/show1" >/dev/null
# A show of pictures in folders named in other languages, named in the code
# page of the PC that installs it (Windows-1252 under Wine) and outside it.
mkdir -p "$work/Fotos Café/Фото"
convert -size 320x240 xc:red "$work/Fotos Café/été.jpg"
convert -size 320x240 xc:blue "$work/Fotos Café/Фото/Зима.jpg"
"$make" --installer "$work/cafe.exe" --name "Café" --scr "$scr" --seconds 60 --style none --fit "$work/Fotos Café" \
  "$work/show-café" >/dev/null
"$make" --installer "$work/cyrillic.exe" --name "Фото" --scr "$scr" "$work/show-café" >/dev/null

size=$(stat -c %s "$work/Tide-1.0.exe")
head -c $((size / 2)) "$work/Tide-1.0.exe" >"$work/truncated.exe"
cp "$work/Tide-1.0.exe" "$work/changed-byte.exe"
# Near the end lie the packed show's bytes, which the check covers.
byte=$(od -An -tu1 -j $((size - 4096)) -N1 "$work/changed-byte.exe" | tr -d ' ')
printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
  dd of="$work/changed-byte.exe" bs=1 seek=$((size - 4096)) conv=notrunc status=none

wine_install_prefix "$work/prefix"
SSAVER_SETUP_FIRST=$(windows_path "$work/Tide-1.0.exe") \
SSAVER_SETUP_SECOND=$(windows_path "$work/Tide-2.0.exe") \
SSAVER_SETUP_MICROSOFT=$(windows_path "$work/Microsoft.exe") \
SSAVER_SETUP_WIN=$(windows_path "$work/win.exe") \
SSAVER_SETUP_ODD_NAME=$(windows_path "$work/odd-name.exe") \
SSAVER_SETUP_CAFE=$(windows_path "$work/cafe.exe") \
SSAVER_SETUP_CYRILLIC=$(windows_path "$work/cyrillic.exe") \
SSAVER_SETUP_TRUNCATED=$(windows_path "$work/truncated.exe") \
SSAVER_SETUP_CHANGED_BYTE=$(windows_path "$work/changed-byte.exe") \
SSAVER_SETUP_SHOW=$(windows_path "$work/show1") \
SSAVER_MAKENSIS_FORWARD=$(command -v makensis) \
  "$loader" "$e2e" --scr="$scr" -ts=installer "$@"
