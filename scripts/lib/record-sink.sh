#!/bin/sh
# Records what the private desktop's sound card plays: the monitor of the
# PulseAudio null sink "nul" that scripts/lib/wine-session.sh starts.
#
# Usage: record-sink.sh OUT SECONDS
#   OUT          raw samples, signed 16-bit little-endian, 2 channels, 44100 Hz
#   OUT.streams  the server's playing streams (pactl list sink-inputs), taken
#                while the recording runs
#   OUT.log      what parec and pactl said, when something failed
#
# OUT and OUT.streams appear only once they are complete, because a Windows
# program under Wine that starts this script gets no process to wait for: it
# waits for OUT to exist. Needs XDG_RUNTIME_DIR of the session (Wine passes its
# environment on).
set -u
out=$1
seconds=$2

exec 2>"$out.log"
parec -d nul.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 "$out.part" &
recorder=$!
half=$(awk "BEGIN { print $seconds / 2 }")
sleep "$half"
pactl list sink-inputs >"$out.streams.part"
sleep "$half"
kill "$recorder"
wait "$recorder"
mv "$out.streams.part" "$out.streams"
mv "$out.part" "$out"
