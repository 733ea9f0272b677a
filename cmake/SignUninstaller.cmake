# Read by CPack before it makes each package (CPACK_PROJECT_CONFIG_FILE, set by
# WindowsSigning.cmake). The installer writes the uninstaller out of data it carries, so a
# signature added to the installer afterwards leaves the uninstaller unsigned, and Windows
# then names no publisher when it asks whether to let the uninstaller change the machine.
# makensis runs the command of !uninstfinalize on the uninstaller it has just made,
# before packing it; the command here is the one that signs everything else. Only when a
# certificate is set, as for the other signing steps.
if(CPACK_GENERATOR STREQUAL "NSIS" AND CPACK_UPDATER_SIGNING_CERTIFICATE)
    string(APPEND CPACK_NSIS_DEFINES "\n!uninstfinalize '\"${CPACK_UPDATER_SIGNING_TOOL}\" "
        "\"${CPACK_UPDATER_SIGNING_CERTIFICATE}\" \"${CPACK_UPDATER_SIGNING_KEY}\" "
        "\"${CPACK_UPDATER_SIGNING_NAME}\" \"${CPACK_UPDATER_SIGNING_TIMESTAMP_URL}\" \"%1\"' = 0")
endif()
