# What a user installs: the program, its desktop entry and icon, its manual page and its
# AppStream metadata, in the usual places under the prefix, and a Debian package of
# exactly that with what Debian asks of a package besides (DebianPackage.cmake). Nothing
# else of the build (the simulated updater, tests, tools, benchmark) is installed. On
# Windows: the program under Program Files, by an installer (WindowsInstaller.cmake).
#
# A build that carries the stand-in test image (UPDATER_TEST_IMAGE, resources/) says so in
# every package's file name and in what package managers, installers and menus show, so that
# nobody takes it for a release: "test image", as the program's window says.
include(ReleaseFiles)

if(WIN32)
    include(WindowsInstaller)
    return()
endif()

include(GNUInstallDirs)

if(UPDATER_TEST_IMAGE)
    set(test_image_mark " (test image)")
else()
    set(test_image_mark "")
endif()

install(TARGETS quillex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry and the metadata name the program as the package summary does.
set(desktop_resources "${PROJECT_SOURCE_DIR}/resources")
configure_file("${desktop_resources}/quillex.desktop.in" "${PROJECT_BINARY_DIR}/quillex.desktop" @ONLY)
configure_file("${desktop_resources}/com.brevanta.quillex.metainfo.xml.in"
    "${PROJECT_BINARY_DIR}/com.brevanta.quillex.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/quillex.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${desktop_resources}/quillex.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Menus and docks that take no SVG look for fixed sizes; 48 is the one every desktop
# falls back to. The bitmaps are drawn from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_sizes 16 24 32 48 64 128 256)
set(icon_bitmaps)
foreach(size IN LISTS icon_sizes)
    set(bitmap "${PROJECT_BINARY_DIR}/icons/${size}x${size}/quillex.png")
    add_custom_command(
        OUTPUT "${bitmap}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/icons/${size}x${size}"
        COMMAND "${RSVG_CONVERT}" --width=${size} --height=${size} --output "${bitmap}" "${desktop_resources}/quillex.svg"
        DEPENDS "${desktop_resources}/quillex.svg"
        VERBATIM)
    list(APPEND icon_bitmaps "${bitmap}")
    install(FILES "${bitmap}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icon_bitmaps ALL DEPENDS ${icon_bitmaps})

# Software centres list the program from its AppStream metadata; `man quillex` reads the
# manual page. Manual pages are installed compressed (install_gzipped), with the
# project's version in their heading.
include(InstallGzipped)
install(FILES "${PROJECT_BINARY_DIR}/com.brevanta.quillex.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file("${desktop_resources}/quillex.1" "${PROJECT_BINARY_DIR}/man/quillex.1" @ONLY)
install_gzipped("${PROJECT_BINARY_DIR}/man/quillex.1" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillex)
set(CPACK_PACKAGE_VENDOR Brevanta)
set(CPACK_PACKAGE_CONTACT "Brevanta Firmware Team <firmware@brevanta.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware updater for the Brevanta KV48 guitar effects pedal")
# Wrapped as package managers show it; an empty line starts a new paragraph.
set(CPACK_PACKAGE_DESCRIPTION [[
Quillex writes new firmware into the KV48 pedal over USB-MIDI. Put the
pedal into boot mode (hold the footswitch while applying power), connect
it by USB, start Quillex and press "update": it finds the pedal, sends
the firmware carried inside the program, waits for the pedal to restart
and checks the firmware version the pedal then reports.

Started as "quillex --autoupdate" it updates the first pedal in boot
mode that it finds without a click, and ends with exit code 0 on success.]])
# The description holds quotes, which CPack would otherwise mangle.
if(UPDATER_TEST_IMAGE)
    string(APPEND CPACK_PACKAGE_DESCRIPTION_SUMMARY "${test_image_mark}")
    set(CPACK_PACKAGE_DESCRIPTION "Test image: this build carries a stand-in firmware image made for
tests, not the pedal's firmware. It is not a release.

${CPACK_PACKAGE_DESCRIPTION}")
endif()
set(CPACK_VERBATIM_VARIABLES ON)
# Users get the program without its symbol tables; the build tree keeps them.
set(CPACK_STRIP_FILES ON)

# The Debian package's own parts; Debian is the one Linux the package is made for.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    include(DebianPackage)
endif()

include(CPack)
