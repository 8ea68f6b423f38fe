# A code-signing certificate of the tests' own, made fresh in a folder: source
# this file, then `make_test_certificate FOLDER PASSWORD`. It leaves
# FOLDER/cert.pfx (the key and certificate, under PASSWORD), FOLDER/cert.pem
# (the certificate, which osslsigncode verify takes as its -CAfile) and
# FOLDER/password.txt (the password and a line end, as a person saves it).
make_test_certificate() {
  local folder=$1 password=$2
  openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -nodes -subj "/CN=Ssaver Test Signer" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$folder/key.pem" -out "$folder/cert.pem" 2>/dev/null
  openssl pkcs12 -export -inkey "$folder/key.pem" -in "$folder/cert.pem" -out "$folder/cert.pfx" \
    -passout "file:"<(printf '%s' "$password")
  rm -f "$folder/key.pem"
  printf '%s\n' "$password" >"$folder/password.txt"
}

# Exit code 0 when FILE carries a signature that verifies against the test
# certificate in FOLDER.
verify_signed() {  # folder file
  osslsigncode verify -CAfile "$1/cert.pem" -in "$2" >"$1/verify.log" 2>&1
}
