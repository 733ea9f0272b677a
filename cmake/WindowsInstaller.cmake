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
# An earlier version is removed before the new one goes in.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

# Beside the program: its licence and the notices of what is linked into it.
include(WindowsNotices)
# Signed when the build is given a certificate.
include(WindowsSigning)

include(CPack)
