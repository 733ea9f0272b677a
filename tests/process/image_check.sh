#!/usr/bin/env bash
# A broken firmware image cannot be built into the program: the embedding step names the
# offset of the first fault. usage: image_check.sh <embed_firmware>
set -u
embed=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <name> <expected message> <image bytes as printf escapes>
expect() {
    local name=$1 expected=$2 bytes=$3
    printf "$bytes" >"$work/$name.syx"
    local err rc
    err=$("$embed" "$work/$name.syx" "$work/$name.cpp" 2>&1)
    rc=$?
    if [ "$rc" -eq 0 ] || ! grep -qF -- "$expected" <<<"$err"; then
        echo "FAIL $name: exit $rc, said: $err"
        failures=$((failures + 1))
    else
        echo "ok   $name: $err"
    fi
}

good='\xf0\x00\x5c\x47\x00\x3c\x51\x01\xf7'
expect empty           "offset 0 (0x0): the image holds no messages" ''
expect no_start_byte   "offset 0 (0x0): a message does not start with F0" '\x00\x5c\x47\xf7'
expect gap_between     "offset 9 (0x9): a message does not start with F0" "$good\x00$good"
expect no_end_byte     "offset 14 (0xe): the image does not end with F7" "$good\xf0\x00\x5c\x47\x00\x3c"
expect high_byte       "offset 7 (0x7): a byte of 0x80 or more inside a message" '\xf0\x00\x5c\x47\x00\x3c\x52\x80\xf7'
expect nested_start    "offset 13 (0xd): a byte of 0x80 or more inside a message" "$good\xf0\x00\x5c\x47\xf0\xf7"
expect foreign_maker   "offset 12 (0xc): a message header is not F0 00 5C 47" "$good\xf0\x00\x5c\x48\x00\x3c\x52\xf7"
expect short_header    "offset 2 (0x2): a message header is not F0 00 5C 47" '\xf0\x00\xf7'

printf "$good$good" >"$work/fine.syx"
"$embed" "$work/fine.syx" "$work/fine.cpp" || { echo "FAIL a sound image was refused"; failures=$((failures + 1)); }

exit "$failures"
