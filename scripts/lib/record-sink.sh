#!/bin/sh
# Records what the private desktop's sound card plays: the monitor of the
# PulseAudio null sink "nul" that scripts/lib/wine-session.sh starts.
#
# Usage: record-sink.sh OUT SECONDS
#   OUT          SECONDS of raw samples, signed 16-bit little-endian, 2 channels,
#                44100 Hz (shorter only when the server stops sending)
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
# The recording is a count of bytes, not a span of wall time: parec may start
# late on a loaded machine, and a timed recording would then come out short.
# Values reach awk as variables, never as program text.
frame_bytes=4  # 2 channels of 16 bits
bytes=$(awk -v seconds="$seconds" -v frame="$frame_bytes" 'BEGIN { printf "%d", int(seconds * 44100 + 0.5) * frame }')
half=$(awk -v bytes="$bytes" 'BEGIN { printf "%d", bytes / 2 }')
# A sound server that sends nothing stops the recording short instead of never.
limit=$(awk -v seconds="$seconds" 'BEGIN { printf "%d", seconds * 3 + 10 }')
# head ends the recording at its count; parec then stops on a broken pipe (and
# says so in the log).
timeout "$limit" parec -d nul.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 |
  head -c "$bytes" >"$out.part" &
recorder=$!
while kill -0 "$recorder" 2>/dev/null && [ "$(stat -c %s "$out.part" 2>/dev/null || echo 0)" -lt "$half" ]; do
  sleep 0.05
done
pactl list sink-inputs >"$out.streams.part"
wait "$recorder"
mv "$out.streams.part" "$out.streams"
mv "$out.part" "$out"
