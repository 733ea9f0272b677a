# The licences that go with the Windows program (included by WindowsInstaller.cmake).
# Everything is linked into quillex.exe, so the installer and the ZIP carry, beside the
# program, its own licence (LICENSE.txt, the GPL-3) and the notice of every library linked
# into it (notices\*.txt), with an index (notices\README.txt) that says which is which and
# gives the acknowledgements the libraries ask of a program's documentation.
#
# The notices' texts are taken at configure time from the copyright files of the Debian
# packages that the build takes the libraries from (libpng and libjpeg are built for
# Windows from Debian's source packages of the same libraries), so they follow the
# system's versions and are never copied into the repository by hand.
#
# The link map (quillex.map) records what the linker really took. The windows.notices
# test reads it, and fails when something was linked that no notice below covers: each
# notice names what it covers as the test sees the linked files, "debian:<source package>"
# for files of the system's packages, "built:<file>" for the libraries that
# tools/windows-libraries builds, "target:<name>" for the build's own libraries.
target_link_options(quillex PRIVATE "LINKER:-Map=${PROJECT_BINARY_DIR}/quillex.map")

# notices.list, for the test: a line per file the packages carry, with the file it is
# copied from and what it covers, tab-separated.
set(notices_dir "${PROJECT_BINARY_DIR}/notices")
set(notices_list "${PROJECT_BINARY_DIR}/notices.list")
file(REMOVE_RECURSE "${notices_dir}")
# The program's licence, after the note of where its source is: LICENSE.txt beside the
# program and on the installer's licence page.
set(windows_licence "${PROJECT_BINARY_DIR}/LICENSE.txt")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence_text)
file(CONFIGURE OUTPUT "${windows_licence}" CONTENT "${UPDATER_SOURCE_NOTE}\n\n\n${licence_text}")
file(WRITE "${notices_list}" "LICENSE.txt\t${windows_licence}\ttarget:quillex target:updater_core\n")
set(notices_index "")

# windows_notice(<file> <text's source file> <what it is, for the index> COVERS <origin>...)
function(windows_notice file source description)
    cmake_parse_arguments(PARSE_ARGV 3 notice "" "" COVERS)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "The notice ${file} is taken from ${source}, which is missing: "
            "install the package it belongs to (tools/setup windows)")
    endif()
    configure_file("${source}" "${notices_dir}/${file}" COPYONLY)
    list(JOIN notice_COVERS " " covers)
    file(APPEND "${notices_list}" "notices/${file}\t${source}\t${covers}\n")
    set(notices_index "${notices_index}\n${file}\n    ${description}\n" PARENT_SCOPE)
endfunction()

set(debian_doc /usr/share/doc)
windows_notice(JUCE.txt "${debian_doc}/juce-modules-source/copyright"
    "JUCE, the application framework: GPL-3, its core modules ISC."
    COVERS target:juce_modules)
windows_notice(libpng.txt "${debian_doc}/libpng16-16/copyright"
    "libpng, which reads and writes PNG images: the PNG Reference Library License."
    COVERS built:libpng16.a)
windows_notice(libjpeg-turbo.txt "${debian_doc}/libjpeg62-turbo/copyright"
    "libjpeg-turbo, which reads and writes JPEG images: the IJG License, BSD-3-Clause and zlib.
    This software is based in part on the work of the Independent JPEG Group."
    COVERS built:libjpeg.a)
windows_notice(zlib.txt "${debian_doc}/libz-mingw-w64-dev/copyright"
    "zlib, compression: the zlib License."
    COVERS debian:libz-mingw-w64)
windows_notice(GCC-runtime.txt "${debian_doc}/gcc-mingw-w64-base/copyright"
    "The GCC run-time libraries (libstdc++, libgcc), GPL-3 with the GCC Runtime Library Exception."
    COVERS debian:gcc-mingw-w64)
windows_notice(MinGW-w64.txt "${debian_doc}/mingw-w64-x86-64-dev/copyright"
    "The MinGW-w64 run-time (the C run-time's start-up and helpers, winpthreads, the
    Windows import libraries): the licences that file lists for each part."
    COVERS debian:mingw-w64)

file(WRITE "${notices_dir}/README.txt"
    "Quillex ${PROJECT_VERSION} is free software under the GNU General Public License, version 3:
see LICENSE.txt beside the program.

These libraries are linked into quillex.exe, each under its own licence,
whose text is in the file named here:
${notices_index}")
file(APPEND "${notices_list}" "notices/README.txt\t${notices_dir}/README.txt\t\n")

install(FILES "${windows_licence}" DESTINATION .)
install(DIRECTORY "${notices_dir}/" DESTINATION notices)
