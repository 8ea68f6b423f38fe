# A whole x86-64 PC emulated by qemu-system-x86_64, for running the 32-bit
# build's tests on a machine whose kernel refuses 32-bit code (Wine's 32-bit
# loader fails there with "Exec format error"). The PC's kernel is Debian's own
# and runs 32-bit code; its root file system is this machine's, shared
# read-only under a RAM overlay, so it runs the same Wine, X servers and build
# trees, and nothing it writes comes back but its output and exit status. Its
# processor is emulated, several times slower than this one, with AVX2.
# scripts/build-emulated-pc assembles it. Source this file.

# Usage: emulated_pc_run ROOT COMMAND
# Boots the PC, runs COMMAND with bash in it from the folder ROOT, prints what it
# prints and returns its exit status (125 when the PC never reported one).
# Runs in a subshell of its own, so that its clean-up trap (however the run
# ends, the PC is switched off and the temporary folder goes) leaves the
# caller's traps alone.
emulated_pc_run() (
  root=$1 command=$2 pc="$1/build/deps/emulated-pc" pc_pid=""
  out=$(mktemp -d /tmp/ssaver-pc.XXXXXX)
  trap '[ -z "$pc_pid" ] || kill "$pc_pid" 2>/dev/null; rm -rf "$out"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  printf '%s\n' "$command" >"$out/command"
  : >"$out/console"
  # QEMU 7.2's emulation faults Wine's return to user code by iretq when SMAP
  # or protection keys are on: wineboot dies with a kernel oops. Both only
  # guard the kernel and memory that nothing here marks.
  timeout "${EMULATED_PC_TIMEOUT:-3600}" qemu-system-x86_64 \
    -accel tcg,thread=multi -cpu max,-smap,-pku -smp "$(nproc)" -m 8G \
    -nographic -monitor none -no-reboot \
    -kernel "$pc/vmlinuz" -initrd "$pc/initrd.gz" \
    -append "console=ttyS0 quiet panic=-1 pc_boot=$root/scripts/lib/emulated-pc/boot.sh pc_root=$root" \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$out,mount_tag=pc,security_model=none,multidevs=remap" </dev/null >"$out/console" &
  pc_pid=$!
  tail -f --pid="$pc_pid" "$out/console" | sed -u -n -e 's/\r$//' -e 's/^.*\(== emulated PC\)/\1/' \
    -e '/\] \(sysrq: Power Off\|reboot: Power down\)$/d' -e '/^== emulated PC/,$p' || true
  wait "$pc_pid" || true
  pc_pid=""
  status=$(cat "$out/status" 2>/dev/null || echo 125)
  if [ ! -f "$out/status" ]; then
    echo "emulated_pc_run: the PC reported no exit status; the end of its console:" >&2
    tail -n 40 "$out/console" | tr -d '\r' >&2
  fi
  exit "$status"
)
