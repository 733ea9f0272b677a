#!/usr/bin/env bash
# A release is the same bytes whoever rebuilds it. tools/release makes it once from a
# clone, then once more the way a user checks a release: from the release's own source
# archive, unpacked into an empty folder elsewhere, with a clock 400 days on. Every file
# of the second must be the first's, byte for byte, or the first difference is named.
# That second build is also the proof that the source archive beside the binaries builds
# them. Before that, tools/release must refuse a work tree with changes and an output
# folder that is not empty.
#
# The tree is released as it is, uncommitted changes included: copied into a repository
# of its own and committed there with the time of the tree's last commit.
#
# usage: reproducible.sh <source tree> <scratch folder>
set -euo pipefail
tree=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

failures=0
ok() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

repo="$scratch/first/quillex"
mkdir -p "$repo"
(
    cd "$tree"
    # Files deleted but not yet committed are listed too, and left out.
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
        [ ! -e "$file" ] || cp --parents -P -- "$file" "$repo/"
    done
)
commit_time=$(git -C "$tree" log -1 --format=%ct)
(
    cd "$repo"
    git init -q
    git add -A
    GIT_COMMITTER_DATE="@$commit_time" git -c user.name=release-check -c user.email=release-check@invalid \
        commit -q --date="@$commit_time" -m "the tree under test"
)

# Refusals, before anything is built: a release is a commit, into a folder of its own.
refused() {
    local expected=$1 status=0 said
    shift
    said=$("$repo/tools/release" "$@" 2>&1) || status=$?
    if [ "$status" -eq 2 ] && [[ $said == *"$expected"* ]]; then
        ok "refused ($expected)"
    else
        fail "tools/release $*: wanted exit 2 saying '$expected', got $status: $said"
    fi
}
echo "a change" >>"$repo/README.md"
refused "the work tree has changes" "$scratch/refused"
git -C "$repo" checkout -q README.md
[ ! -e "$scratch/refused" ] || fail "the refused release wrote $scratch/refused"
mkdir -p "$scratch/occupied"
touch "$scratch/occupied/something"
refused "is not empty" "$scratch/occupied"

first="$scratch/first/release"
"$repo/tools/release" "$first"

# The GPL's source beside the binaries: each package's licence text names the archives
# that sit beside it, and they do.
archives=()
while read -r name; do archives+=("$name"); done < <(ls "$first" | grep -- '-source\.tar\.gz$')
[ ${#archives[@]} -eq 2 ] || fail "wanted the program's and JUCE's source archives, found: ${archives[*]}"
deb=$(ls "$first"/*.deb) installer=$(ls "$first"/*.exe) zip=$(ls "$first"/*.zip)
licence_texts() {
    case "$1" in
    deb) dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/quillex/copyright ;;
    installer) 7z e -so "$installer" LICENSE.txt ;;
    zip) 7z e -so "$zip" "$(7z l -slt "$zip" | sed -n 's/^Path = \(.*LICENSE.txt\)$/\1/p')" ;;
    esac
}
for package in deb installer zip; do
    text=$(licence_texts "$package" 2>/dev/null) || text=
    for archive in "${archives[@]}"; do
        [[ $text == *"$archive"* ]] && ok "the $package's licence text names $archive" ||
            fail "the $package's licence text does not name $archive"
    done
done

# The check as a user makes it (README, "Checking a release").
unpacked="$scratch/second/somewhere/else"
mkdir -p "$unpacked"
program_archive=$(ls "$first" | grep -- '-source\.tar\.gz$' | grep -v '^juce-')
tar -xzf "$first/$program_archive" -C "$unpacked"
rebuilt="$scratch/second/rebuilt"
FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f +400d \
    "$unpacked"/*/tools/release --image "$first"/*-firmware.syx "$rebuilt" | tee "$scratch/second.log"
# The scratch folder may lie inside a clone (the build tree's): the rebuild must take the
# archive it was started in, not that clone.
grep -q "from the source archive unpacked in $(cd "$unpacked" && pwd -P)/" "$scratch/second.log" &&
    ok "the rebuild built the unpacked archive" || fail "the rebuild did not build the unpacked archive"

# Where inside two packages that differ the first difference lies: diffoscope's account
# where it is installed, otherwise the first entry whose name, time or contents differ.
first_difference() {
    local a=$1 b=$2
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$a" "$b" 2>&1 | head -n 60
        return
    fi
    # The first line of each package's listing that the other's lacks.
    listing "$a" >"$scratch/listing-a"
    listing "$b" >"$scratch/listing-b"
    diff "$scratch/listing-a" "$scratch/listing-b" >"$scratch/listings-differ"
    grep -m 1 '^<' "$scratch/listings-differ"
    grep -m 1 '^>' "$scratch/listings-differ"
    case "$a" in
    *.deb)
        rm -rf "$scratch/unpacked-a" "$scratch/unpacked-b"
        dpkg-deb --raw-extract "$a" "$scratch/unpacked-a"
        dpkg-deb --raw-extract "$b" "$scratch/unpacked-b"
        diff --recursive --brief "$scratch/unpacked-a" "$scratch/unpacked-b" | head -n 3
        ;;
    esac
}
# A package's entries with their times (and for a ZIP or an installer their CRCs).
listing() {
    case "$1" in
    *.deb) dpkg-deb --contents "$1" ;;
    *.zip | *.exe) 7z l -slt "$1" | sed -n '/^----------/,$p' | grep -E '^(Path|Modified|CRC) =' ;;
    esac
}

for file in "$first"/*; do
    name=$(basename "$file")
    case "$name" in
    SHA256SUMS | "$program_archive") continue ;;
    esac
    if [ ! -f "$rebuilt/$name" ]; then
        fail "the rebuild made no $name"
    elif cmp -s "$file" "$rebuilt/$name"; then
        ok "$name is the same bytes"
    else
        fail "$name differs: $(cmp "$file" "$rebuilt/$name" 2>&1 | head -n 1)"
        # Its tools report the difference by failing, which must not end the comparison.
        first_difference "$file" "$rebuilt/$name" || true
    fi
done
(cd "$rebuilt" && sha256sum --check --ignore-missing --quiet "$first/SHA256SUMS") &&
    ok "the rebuild passes the release's SHA256SUMS" || fail "the rebuild does not pass the release's SHA256SUMS"

[ "$failures" -eq 0 ] || {
    echo "$failures failed"
    exit 1
}
echo "the release is reproducible"
