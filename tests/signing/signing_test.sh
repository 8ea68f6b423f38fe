#!/usr/bin/env bash
# ssaver-make's signing with the real osslsigncode and makensis, and a
# certificate the test makes: a setup program (its uninstaller signed by
# makensis's !uninstfinalize on the way), a screen saver and a Windows
# Installer package pass `osslsigncode verify` against that certificate; a
# file changed after signing fails it; a wrong password, a missing signer and
# an unreachable time-stamp server fail with the signer's message, leave no
# setup program behind and exit 1; the password appears in the arguments of
# no program it starts (stand-ins on PATH record them, then run the real
# ones); the screen saver named by --scr is left as it was. What Windows makes
# of the signed files is the installer suite's (tests/e2e/signed_setup_test.sh).
# Usage: signing_test.sh SSAVER_MAKE
set -euo pipefail
make=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=test_certificate.sh
. "$here/test_certificate.sh"
work=$(mktemp -d /tmp/ssaver-signing.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
check() {  # description command...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}
check_not() {  # description command...: the command fails
  local what=$1
  shift
  if "$@"; then fail "$what"; else echo "ok: $what"; fi
}

password='pass word $HOME "quoted"'
make_test_certificate "$work" "$password"

# Stand-ins that record every argument of every start, one per line, then run
# the real program.
mkdir "$work/bin"
for program in osslsigncode makensis; do
  real=$(command -v "$program")
  cat >"$work/bin/$program" <<STANDIN
#!/bin/sh
printf '%s\n' "\$0" "\$@" >>"$work/arguments.log"
# Told to, the signer refuses makensis's uninstaller, as it would a damaged file.
case "\$*" in *" -in /tmp/makensis"*) [ -z "\${REFUSE_UNINSTALLER:-}" ] || { echo "stand-in refuses the uninstaller" >&2; exit 1; } ;; esac
exec "$real" "\$@"
STANDIN
  chmod +x "$work/bin/$program"
done
export PATH="$work/bin:$PATH"

# A small Windows program stands for the screen saver: NSIS's own stub.
printf 'OutFile "%s"\nSection\nSectionEnd\n' "$work/ssaver.scr" >"$work/scr.nsi"
makensis -V1 "$work/scr.nsi" >/dev/null
scr_before=$(sha256sum <"$work/ssaver.scr")
mkdir "$work/pictures"
convert -size 64x48 xc:red "$work/pictures/1.jpg"
"$make" --seconds 5 "$work/pictures" "$work/show" >/dev/null

sign_options=(--sign-pfx "$work/cert.pfx" --sign-password-file "$work/password.txt")
check "a signed setup program is made" \
  "$make" installer "$work/Sea setup.exe" --name Sea --scr "$work/ssaver.scr" "${sign_options[@]}" "$work/show"
check "the setup program verifies against the test certificate" verify_signed "$work" "$work/Sea setup.exe"
check "the screen saver named by --scr is as it was" test "$(sha256sum <"$work/ssaver.scr")" = "$scr_before"
check_not "the original screen saver stays unsigned" verify_signed "$work" "$work/ssaver.scr"
# makensis's uninstaller and the copy of the screen saver were signed on the way.
uninstaller_signings=$(grep -c '^/tmp/makensis' "$work/arguments.log" || true)
check "makensis had its uninstaller signed" test "$uninstaller_signings" -ge 1
check "a copy of the screen saver was signed" grep -qx "$work/ssaver.scr" "$work/arguments.log"

cp "$work/ssaver.scr" "$work/Sea.scr"
PFX_PASSWORD=$password check "a screen saver signs in place, the password from the environment" \
  "$make" sign "$work/Sea.scr" --sign-pfx "$work/cert.pfx" --sign-password-env PFX_PASSWORD
check "the screen saver verifies" verify_signed "$work" "$work/Sea.scr"

cat >"$work/tiny.wxs" <<'WXS'
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Sea" Language="1033" Version="1.0.0" Manufacturer="Ann Example"
           UpgradeCode="6c1f7b52-1b51-4d43-9a47-6f6f0a4c2d11">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="sea.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFilesFolder">
        <Directory Id="INSTALLDIR" Name="Sea">
          <Component Id="Scr" Guid="8a0b3c1e-2f4d-4e5a-9b6c-7d8e9f0a1b2c">
            <File Id="Scr" Source="ssaver.scr" Name="Sea.scr"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Show" Level="1"><ComponentRef Id="Scr"/></Feature>
  </Product>
</Wix>
WXS
(cd "$work" && wixl -o Sea.msi tiny.wxs)
check "a Windows Installer package signs" "$make" sign "$work/Sea.msi" "${sign_options[@]}"
check "the package verifies" verify_signed "$work" "$work/Sea.msi"

# A byte changed after signing: in the setup program's packed show, in the
# package's stream, in the screen saver's code.
for signed in "Sea setup.exe" Sea.msi Sea.scr; do
  cp "$work/$signed" "$work/changed-$signed"
  size=$(stat -c %s "$work/changed-$signed")
  at=$((size / 3))
  byte=$(od -An -tu1 -j "$at" -N1 "$work/changed-$signed" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
    dd of="$work/changed-$signed" bs=1 seek="$at" conv=notrunc status=none
  check_not "$signed changed after signing fails verify" verify_signed "$work" "$work/changed-$signed"
done

printf 'not the password\n' >"$work/wrong.txt"
set +e
"$make" installer "$work/Wrong.exe" --name Sea --scr "$work/ssaver.scr" --sign-pfx "$work/cert.pfx" \
  --sign-password-file "$work/wrong.txt" "$work/show" >"$work/wrong.out" 2>&1
wrong=$?
mkdir "$work/empty"
PATH="$work/empty" "$make" sign "$work/Sea.scr" "${sign_options[@]}" >"$work/none.out" 2>&1
none=$?
"$make" sign "$work/Sea.scr" "${sign_options[@]}" --timestamp http://127.0.0.1:9/ >"$work/stamp.out" 2>&1
stamp=$?
REFUSE_UNINSTALLER=1 "$make" installer "$work/Refused.exe" --name Sea --scr "$work/ssaver.scr" "${sign_options[@]}" \
  "$work/show" >"$work/refused.out" 2>&1
refused=$?
set -e
check "a wrong password exits 1" test "$wrong" = 1
check "a wrong password says so" grep -q "signing .* failed (.*osslsigncode, exit code [0-9]*): Failed to parse PKCS#12 file: .*(Wrong password?)" "$work/wrong.out"
check "a wrong password leaves no setup program" test ! -e "$work/Wrong.exe"
check "an uninstaller the signer refuses exits 1" test "$refused" = 1
check "an uninstaller the signer refuses is the signer's message" grep -q "failed (.*osslsigncode, exit code 1): stand-in refuses the uninstaller" "$work/refused.out"
check "an uninstaller the signer refuses leaves no setup program" test ! -e "$work/Refused.exe"
check "no osslsigncode exits 1" test "$none" = 1
check "no osslsigncode says what to install" grep -q "osslsigncode was not found on PATH (the current folder is not searched): install it" "$work/none.out"
check "an unreachable time-stamp server exits 1" test "$stamp" = 1
check "an unreachable time-stamp server is the signer's message" grep -q "signing .*Sea.scr failed" "$work/stamp.out"
check "the time-stamp server was asked" grep -qx "http://127.0.0.1:9/" "$work/arguments.log"
check "a failed signing leaves the file as it was" verify_signed "$work" "$work/Sea.scr"

check "osslsigncode and makensis were run" grep -q "osslsigncode" "$work/arguments.log"
check_not "the password is in no program's arguments" grep -qF "$password" "$work/arguments.log"
check_not "no password file or signed copy is left in the temporary folder" \
  compgen -G "${TMPDIR:-/tmp}/ssaver-s[ic][gr]*.????????????????"
[ "$failures" = 0 ] || { echo "$failures failed" >&2; exit 1; }
