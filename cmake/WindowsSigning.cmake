# Signing what Windows users get (included by WindowsInstaller.cmake): Windows' SmartScreen
# warns before it starts an unsigned installer or program downloaded from the internet.
# Given a code-signing certificate and its key, the packaging signs quillex.exe before it
# is packed into the installer and the ZIP, the uninstaller as makensis makes it
# (SignUninstaller.cmake), and then the installer CPack has made (SignWindowsFiles.cmake),
# all with tools/sign-windows. Without them all stay unsigned.
#
# Signing happens at packaging time, not when the program is linked: CPack strips the
# program as it stages it, which would break a signature made earlier.
set(UPDATER_SIGNING_CERTIFICATE "" CACHE FILEPATH
    "Code-signing certificate (PEM or DER) that signs quillex.exe, the installer and its uninstaller; unsigned without one")
set(UPDATER_SIGNING_KEY "" CACHE FILEPATH
    "The signing certificate's private key; a passphrase is read from UPDATER_SIGNING_PASSPHRASE at packaging time")
set(UPDATER_SIGNING_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 time-stamping server, which keeps the signatures valid after the certificate expires (none without)")

# The scripts run with every package and sign only when the certificate is set: a
# package of an unsigned build can be signed by giving cpack the two CPack variables.
list(APPEND CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/SignWindowsFiles.cmake")
list(APPEND CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/SignWindowsFiles.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/SignUninstaller.cmake")
set(CPACK_UPDATER_SIGNING_TOOL "${PROJECT_SOURCE_DIR}/tools/sign-windows")
# The name Windows shows for a signed file when it asks whether to run it.
set(CPACK_UPDATER_SIGNING_NAME "${CPACK_NSIS_DISPLAY_NAME}")
set(CPACK_UPDATER_SIGNING_TIMESTAMP_URL "${UPDATER_SIGNING_TIMESTAMP_URL}")

if(UPDATER_SIGNING_CERTIFICATE AND UPDATER_SIGNING_KEY)
    # Looked for now so that a build meant to be signed stops here rather than at
    # packaging; tools/sign-windows runs it from the PATH.
    find_program(OSSLSIGNCODE osslsigncode REQUIRED)
    set(CPACK_UPDATER_SIGNING_CERTIFICATE "${UPDATER_SIGNING_CERTIFICATE}")
    set(CPACK_UPDATER_SIGNING_KEY "${UPDATER_SIGNING_KEY}")
    message(STATUS "Windows packages: quillex.exe, the installer and its uninstaller are signed with ${UPDATER_SIGNING_CERTIFICATE}")
elseif(UPDATER_SIGNING_CERTIFICATE OR UPDATER_SIGNING_KEY)
    message(FATAL_ERROR "Signing needs both UPDATER_SIGNING_CERTIFICATE and UPDATER_SIGNING_KEY")
else()
    message(STATUS "Windows packages: quillex.exe, the installer and its uninstaller are NOT signed (SmartScreen warns "
        "about them); give -DUPDATER_SIGNING_CERTIFICATE=<file> -DUPDATER_SIGNING_KEY=<file> to sign them")
endif()
