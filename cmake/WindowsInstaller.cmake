# What a Windows user installs (included by Packaging.cmake in a Windows build): the
# program alone, under Program Files with a Start-menu entry and an uninstaller
# (cpack -G NSIS: quillex-<version>-win64.exe), or as a ZIP to unpack anywhere. The
# program needs nothing beside it: everything is linked in.
install(TARGETS quillex RUNTIME DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME quillex)
set(CPACK_PACKAGE_VENDOR Brevanta)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Firmware updater for the Brevanta KV48 guitar effects pedal")
set(CPACK_PACKAGE_FILE_NAME quillex-${PROJECT_VERSION}-win64)
# The name shown in the installer's title and pages and in Apps & features.
set(display_name Quillex)
if(UPDATER_TEST_IMAGE)
    string(APPEND CPACK_PACKAGE_FILE_NAME -test-image)
    string(APPEND CPACK_PACKAGE_DESCRIPTION_SUMMARY " (test image)")
    set(display_name "Quillex (test image)")
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillex)
# The Start-menu entry: the program, under the name users know it by.
set(CPACK_PACKAGE_EXECUTABLES quillex Quillex)
set(CPACK_STRIP_FILES ON)

# A 64-bit installer, like the program: Windows runs 32-bit installers too, but Wine
# without its 32-bit half (Debian's wine32, another architecture) does not.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "${display_name}")
set(CPACK_NSIS_PACKAGE_NAME "${display_name}")
set(CPACK_NSIS_MUI_ICON "${PROJECT_BINARY_DIR}/windows-icon/quillex.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_BINARY_DIR}/windows-icon/quillex.ico")
# Apps & features shows the program's own icon beside its entry.
set(CPACK_NSIS_INSTALLED_ICON_NAME quillex.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# Windows lists the program under this key, the same for every version, release and test
# image alike, as they share one folder (CPack's default, from the folder's name; the
# installer's own script names it too).
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quillex)
# The values reach the installer's script as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)

# Never the wrong program in place: install, upgrade and uninstall refuse while a copy of
# Quillex runs, and an upgrade removes the installed version by that version's own
# uninstaller first (packaging/windows/installer.nsh.in says how). The template's own
# removal of an earlier version (CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL) stays off: it
# runs before anything could check for a running copy, and goes on whatever the
# uninstaller answers.
#
# A copy runs while it holds its one-copy lock, a mutex that the program names after its
# name (platform/windows/InstanceLock.cpp): "Global\", the name made a legal file name
# (File::createLegalFileName), ".instance". The installer looks for the mutex under the
# same name, UPDATER_APPLICATION_NAME; a name that the legal-file-name rule would change
# is refused here rather than the rule copied.
string(REGEX REPLACE "[\"#@,;:<>*^|?\\/]" "" legal_name "${UPDATER_APPLICATION_NAME}")
string(LENGTH "${legal_name}" legal_name_length)
if(NOT legal_name STREQUAL UPDATER_APPLICATION_NAME OR legal_name_length GREATER 128)
    message(FATAL_ERROR "The application name \"${UPDATER_APPLICATION_NAME}\" is not a legal file name as "
        "it is: the installer's check for a running copy (WindowsInstaller.cmake) needs it to be")
endif()
set(instance_lock "Global\\${UPDATER_APPLICATION_NAME}.instance")
# The line along the foot of the pages, where the installer system names itself otherwise:
# the product and its publisher. The script writes it: CPack's CPACK_NSIS_BRANDING_TEXT
# always asks for the line to be trimmed (/TRIMLEFT), which makensis does only on Windows.
set(branding_text "${display_name} by Brevanta")
set(installer_script "${PROJECT_BINARY_DIR}/installer/installer.nsh")
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsh.in" "${installer_script}" @ONLY)
string(APPEND CPACK_NSIS_DEFINES "\n!include \"${installer_script}\"")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "Call QuillexBeforeInstall")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "Call QuillexAfterInstall")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Call un.QuillexBeforeUninstall")

# The installer looks like the product, not like the tools that make it: besides its
# branding line, its pictures are drawn at build time from the program's icon in the
# window's palette (lookandfeel/bv_LookAndFeel.h), its licence page shows the program's
# licence and where its source is, and its finish page offers to start Quillex. NSIS takes its pictures as
# uncompressed BMP without alpha: 164 x 314 beside the welcome and finish pages, 150 x 57
# at the right end of the other pages' header, which is white.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IMAGEMAGICK_CONVERT convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(pictures "${PROJECT_BINARY_DIR}/installer")
set(icon_svg "${PROJECT_SOURCE_DIR}/resources/quillex.svg")
add_custom_command(
    OUTPUT "${pictures}/welcome.bmp" "${pictures}/header.bmp"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${pictures}"
    COMMAND "${RSVG_CONVERT}" --width=112 --height=112 --output "${pictures}/icon-112.png" "${icon_svg}"
    COMMAND "${RSVG_CONVERT}" --width=44 --height=44 --output "${pictures}/icon-44.png" "${icon_svg}"
    # Deep blue into the windows' background, the icon in the upper third.
    COMMAND "${IMAGEMAGICK_CONVERT}" -size 164x314 "gradient:#16323f-#0e222c"
        "${pictures}/icon-112.png" -gravity north -geometry +0+64 -composite
        -alpha off -type TrueColor "BMP3:${pictures}/welcome.bmp"
    # The icon on a band of the windows' background at the header's right end.
    COMMAND "${IMAGEMAGICK_CONVERT}" -size 150x57 xc:white -fill "#0e222c" -draw "rectangle 90,0 149,56"
        "${pictures}/icon-44.png" -gravity east -geometry +8+0 -composite
        -alpha off -type TrueColor "BMP3:${pictures}/header.bmp"
    DEPENDS "${icon_svg}"
    VERBATIM)
add_custom_target(installer_pictures ALL DEPENDS "${pictures}/welcome.bmp" "${pictures}/header.bmp")
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP "${pictures}/welcome.bmp")
set(CPACK_NSIS_MUI_HEADERIMAGE "${pictures}/header.bmp")
# The licence as LICENSE.txt beside the program has it, after where its source is
# (WindowsNotices.cmake).
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_BINARY_DIR}/LICENSE.txt")
# The finish page's offer to start Quillex; the user's shell starts it, not the installer
# with its administrator rights (installer.nsh.in, QuillexRunInstalled).
set(CPACK_NSIS_MUI_FINISHPAGE_RUN quillex.exe)

# Beside the program: its licence and the notices of what is linked into it.
include(WindowsNotices)
# Signed when the build is given a certificate.
include(WindowsSigning)

include(CPack)
