#!/bin/bash
# Runs in the emulated PC as its first process once the host's file system is
# its root: makes the mounts a desktop session needs, runs the command the host
# left in /pc/command from the project's root folder (pc_root), writes its exit
# status to /pc/status and switches the PC off.
exec >/dev/ttyS0 2>&1
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
# /tmp and the rest stay as the overlay has them: the project may be in /tmp.
mkdir -p /dev/shm /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t devpts devpts /dev/pts
ip link set lo up
echo "== emulated PC: kernel $(uname -r), $(nproc) processors ($(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' |
  grep -xE 'sse2|avx|avx2|avx512f' | paste -sd ' ')), 32-bit Wine: $(/usr/lib/wine/wine --version 2>&1)"
cd "$pc_root" && bash -c "$(cat /pc/command)"
echo $? >/pc/status
sync
echo o >/proc/sysrq-trigger
# The power-off takes the 9p transport down under this script, so from here on
# no program can be started: wait with bash's own read on the console (nothing
# ever types there) until the PC is off.
read -r -t 60 <>/dev/ttyS0 || true
