# What a release (tools/release) puts beside the packages, named here once: the source
# archive of its commit, the sources of the JUCE modules compiled into the program, and
# the firmware image the program carries. The GPL asks that binaries conveyed on their own
# come with their source; the packages' licence texts (UPDATER_SOURCE_NOTE) say where it
# is, and tools/release reads the names from release-files.txt in the build folder.
#
# The names of a build that carries the stand-in image say "test image", as the
# packages' own names do.
set(release_stem quillex-${PROJECT_VERSION})
if(UPDATER_TEST_IMAGE)
    string(APPEND release_stem -test-image)
endif()
set(UPDATER_SOURCE_ARCHIVE ${release_stem}-source.tar.gz)
set(UPDATER_JUCE_SOURCE_ARCHIVE juce-modules-${JUCE_VERSION}-source.tar.gz)
set(UPDATER_RELEASE_IMAGE ${release_stem}-firmware.syx)

set(UPDATER_SOURCE_NOTE
"The source of Quillex ${PROJECT_VERSION} comes with it: ${UPDATER_SOURCE_ARCHIVE} holds
the program's source as it was built, and ${UPDATER_JUCE_SOURCE_ARCHIVE} the sources
of the JUCE modules compiled into it. Both sit beside this package in the release it
came from, with SHA256SUMS, the digest of every file of the release.")

list(JOIN UPDATER_JUCE_MODULES " " juce_modules_compiled)
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/release-files.txt" CONTENT
"version=${PROJECT_VERSION}
source_archive=${UPDATER_SOURCE_ARCHIVE}
juce_source_archive=${UPDATER_JUCE_SOURCE_ARCHIVE}
juce_modules_dir=${JUCE_MODULES_DIR}
juce_modules=${juce_modules_compiled}
image=${UPDATER_RELEASE_IMAGE}
image_built_in=${UPDATER_FIRMWARE_IMAGE}
")
