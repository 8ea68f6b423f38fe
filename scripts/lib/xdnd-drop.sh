#!/bin/sh
# Drops a file on the window under a point of the private desktop's X screen
# as a file manager does, by XDND (xdnd-drop.c, built here from source).
#
# Usage: xdnd-drop.sh OUT X Y URI SECONDS
#   OUT      the drag source's one line of outcome ("finished" when the
#            target took the drop; see xdnd-drop.c)
#   OUT.log  what the compiler or the drag source said besides
#
# OUT appears only once it is complete, because a Windows program under Wine
# that starts this script gets no process to wait for: it waits for OUT to
# exist. Needs DISPLAY of the session (Wine passes its environment on).
set -u
out=$1
shift
seconds=$4

exec 2>"$out.log"
here=$(dirname "$0")
if cc -O2 -Wall -o "$out.bin" "$here/xdnd-drop.c" -lX11; then
  # Each of the source's waits is bounded; this bounds a server that hangs.
  timeout "$((${seconds%.*} * 3 + 10))" "$out.bin" "$@" >"$out.part" || true
  [ -s "$out.part" ] || echo "the drag source said nothing (see its log)" >"$out.part"
else
  echo "the drag source could not be built (see its log)" >"$out.part"
fi
mv "$out.part" "$out"
