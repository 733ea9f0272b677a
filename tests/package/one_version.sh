#!/usr/bin/env bash
# The version is written once, in the project() line of CMakeLists.txt, and the program,
# its manual page, the packages and the installer take it from there: no other file of the
# source tree may write it. Only the release histories name it besides, as they name every
# release: the Debian changelog, whose newest entry the build holds to the version, and
# the AppStream metadata, whose newest release must be this one.
# usage: one_version.sh <source folder> <version>
set -u
source_dir=$1
version=$2
failures=0
ok() { echo "ok   $*"; }
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

release_histories=(packaging/debian/changelog resources/com.brevanta.quillex.metainfo.xml.in)
metainfo=resources/com.brevanta.quillex.metainfo.xml.in

# Where a version is written: quoted, after the product's name, "test image" or the word
# "version" (in a file name too), or as a Debian version with its revision in parentheses.
escaped=${version//./\\.}
after_a_name="(quillex|image|version)[ _=:-]*\"?${escaped}(\$|[^0-9.]|\\.[^0-9])"
written="[\"']${escaped}[\"']|${after_a_name}|\\(${escaped}-[0-9]"
# The one place that writes it.
the_place='^CMakeLists\.txt:[0-9]+:project\(.* VERSION '"$escaped"' '

cd "$source_dir" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list_files() { git ls-files --cached --others --exclude-standard; }
else
    list_files() { find . -type f -not -path './.git/*' -not -path './build*' | sed 's|^\./||'; }
fi
mapfile -t files < <(list_files | grep -vxF -f <(printf '%s\n' "${release_histories[@]}"))

others=$(printf '%s\0' "${files[@]}" | xargs -0 grep -nIiE -- "$written" 2>/dev/null | grep -vE -- "$the_place")
[ -z "$others" ] && ok "version $version written once, in CMakeLists.txt's project()" ||
    fail "version $version written outside CMakeLists.txt's project():"$'\n'"$(sed 's/^/    /' <<<"$others")"

newest=$(grep -m1 -oE '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$newest" = "$version" ] && ok "$metainfo: newest release $newest" ||
    fail "$metainfo: newest release '$newest', expected $version"
exit "$failures"
