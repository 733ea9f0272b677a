#!/usr/bin/env bash
# Signing what Windows users get, with a throwaway certificate made here whose key has a
# passphrase. This build's own CPack configuration makes the installer and the ZIP, given
# the certificate as the configure step passes it on (the two CPack variables), so that
# the packaging's own signing steps run as in a signed build, without a second build.
# Then the installer, the program and the uninstaller inside it (unpacked with 7-Zip,
# which rebuilds the uninstaller as the installer writes it) and the program in the ZIP
# carry a signature that osslsigncode accepts against that certificate, and fails
# once a byte of the file has changed; and the passphrase appeared on no command line
# (osslsigncode's arguments, recorded by a stand-in in front of it), in no output and in
# no file that the packaging left. Without its signature, the signed program is the
# unsigned one.
# usage: signing.sh <cpack> <CPackConfig.cmake>
set -u
cpack=$1 config=$2
source "$(dirname "$0")/../system/lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Both packagings below strip the program as they stage it, and the strip writes the PE
# header's time stamp afresh from the clock unless SOURCE_DATE_EPOCH gives it, as it does
# in a release.
export SOURCE_DATE_EPOCH=$(date +%s)
export passphrase="throwaway $RANDOM$RANDOM passphrase"
openssl req -x509 -newkey rsa:2048 -days 2 -subj "/CN=Quillex test signer" \
    -addext extendedKeyUsage=codeSigning -keyout "$scratch/key.pem" -out "$scratch/certificate.pem" \
    -passout env:passphrase 2>/dev/null || exit 1

# osslsigncode's arguments, as every user of the machine could read them.
mkdir "$scratch/bin"
cat >"$scratch/bin/osslsigncode" <<EOF
#!/bin/sh
echo "\$*" >>"$scratch/arguments"
exec $(command -v osslsigncode) "\$@"
EOF
chmod +x "$scratch/bin/osslsigncode"

PATH="$scratch/bin:$PATH" UPDATER_SIGNING_PASSPHRASE=$passphrase \
    "$cpack" --config "$config" -G "NSIS;ZIP" -B "$scratch/out" \
    -D CPACK_UPDATER_SIGNING_CERTIFICATE="$scratch/certificate.pem" -D CPACK_UPDATER_SIGNING_KEY="$scratch/key.pem" \
    >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
installer=$(ls "$scratch"/out/*.exe)
7z x -o"$scratch/installer" "$installer" >/dev/null || exit 1
unzip -q -d "$scratch/zip" "$scratch"/out/*.zip || exit 1

verify() { osslsigncode verify -CAfile "$scratch/certificate.pem" -in "$1" >"$scratch/verify.log" 2>&1; }
# changed <file>: a copy of it with one byte changed, past its headers.
changed() {
    local byte
    byte=$(od -An -tu1 -j40000 -N1 "$1")
    cp "$1" "$scratch/changed.exe"
    printf '%b' "\\0$(printf %03o $(((byte + 1) % 256)))" |
        dd of="$scratch/changed.exe" bs=1 seek=40000 conv=notrunc 2>/dev/null
    echo "$scratch/changed.exe"
}
for file in "$installer" "$scratch/installer/quillex.exe" "$scratch/installer/Uninstall.exe" \
    "$(find "$scratch/zip" -name quillex.exe)"; do
    what=${file#"$scratch"/}
    expect "$what: signature" accepted "$(verify "$file" && echo accepted || echo "refused: $(tail -n 3 "$scratch/verify.log" | tr '\n' ' ')")"
    expect "$what changed after signing" refused "$(verify "$(changed "$file")" && echo accepted || echo refused)"
done

# Signing adds the signature and changes nothing else: the signed program without it is
# the unsigned package's, byte for byte, so that a rebuild without the key checks it.
"$cpack" --config "$config" -G ZIP -B "$scratch/unsigned" >"$scratch/unsigned.log" 2>&1 ||
    { cat "$scratch/unsigned.log"; exit 1; }
unzip -q -d "$scratch/unsigned-zip" "$scratch"/unsigned/*.zip || exit 1
unsigned=$(find "$scratch/unsigned-zip" -name quillex.exe)
for file in "$scratch/installer/quillex.exe" "$(find "$scratch/zip" -name quillex.exe)"; do
    what=${file#"$scratch"/}
    osslsigncode remove-signature -in "$file" -out "$scratch/without-signature.exe" >/dev/null || exit 1
    expect "$what without its signature" "the unsigned program" \
        "$(cmp "$scratch/without-signature.exe" "$unsigned" 2>&1 && echo "the unsigned program")"
    rm "$scratch/without-signature.exe"
done

expect "osslsigncode ran" yes "$([ -s "$scratch/arguments" ] && echo yes)"
expect "passphrase on osslsigncode's command line" no "$(grep -qF "$passphrase" "$scratch/arguments" && echo yes || echo no)"
expect "passphrase in cpack's output" no "$(grep -qF "$passphrase" "$scratch/cpack.log" && echo yes || echo no)"
expect "passphrase in the packaging's files" "" "$(grep -rlF "$passphrase" "$scratch/out" "$config")"
finish
