#!/usr/bin/env bash
# Only a build that carries the committed stand-in says "test image". This build (the
# stand-in) is marked in its embedded image and its package names; a project configured
# with another image (a second stand-in from another seed: another digest) is not. The
# second tree is configured and only its embedded image is built: what the rest of a
# build does with the mark, the model and the package tests check.
# usage: image_marking.sh <source folder> <this build folder> <ON when it carries the stand-in>
#                         <make_standin_image> <scratch folder>
set -u
source_dir=$1 this_build=$2 this_marked=$3 generator=$4 scratch=$5
source "$(dirname "$0")/../system/lib.sh"
rm -rf "$scratch"
mkdir -p "$scratch"

embedded() { grep -o 'isTestImage = [a-z]*' "$1/resources/EmbeddedImage.cpp" 2>/dev/null; }
deb_name() { grep -o 'CPACK_DEBIAN_FILE_NAME "[^"]*"' "$1/CPackConfig.cmake" 2>/dev/null; }
summary() { grep -o 'CPACK_PACKAGE_DESCRIPTION_SUMMARY "[^"]*"' "$1/CPackConfig.cmake" 2>/dev/null; }

# A vendor's build with the real image has nothing to compare here.
if [ "$this_marked" = ON ]; then
    expect "this build: embedded image" "isTestImage = true" "$(embedded "$this_build")"
    expect "this build: package file" yes "$(deb_name "$this_build" | grep -q 'quillex-test-image_' && echo yes)"
    expect "this build: summary" yes "$(summary "$this_build" | grep -q '(test image)' && echo yes)"
fi

other=$scratch/other.syx
"$generator" "$other" 7 || { echo "FAIL cannot make a second stand-in"; exit 1; }
cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF \
    -DUPDATER_FIRMWARE_IMAGE="$other" >"$scratch/configure.log" 2>&1 &&
    cmake --build "$scratch/build" --target firmware_image >"$scratch/build.log" 2>&1 ||
    { echo "FAIL the build with another image:"; tail -n 20 "$scratch/configure.log" "$scratch/build.log"; exit 1; }
expect "another image: embedded image" "isTestImage = false" "$(embedded "$scratch/build")"
expect "another image: package file" 'CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT"' "$(deb_name "$scratch/build")"
expect "another image: summary" no "$(summary "$scratch/build" | grep -q 'test image' && echo yes || echo no)"
expect "another image: nothing said at configure" no "$(grep -qi 'test image' "$scratch/configure.log" && echo yes || echo no)"
finish
