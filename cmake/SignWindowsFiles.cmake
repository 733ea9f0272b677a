# Run by CPack for each package when a signing certificate is set (WindowsSigning.cmake):
# before packing (CPACK_PRE_BUILD_SCRIPTS) it signs the programs staged for the package,
# after packing (CPACK_POST_BUILD_SCRIPTS) the installer it made. The ZIP itself carries
# no signature; the program inside it is signed.
if(NOT CPACK_UPDATER_SIGNING_CERTIFICATE)
    return()
endif()

if(DEFINED CPACK_PACKAGE_FILES)
    set(files ${CPACK_PACKAGE_FILES})
    list(FILTER files INCLUDE REGEX "\\.exe$")
else()
    file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe")
endif()
if(files)
    execute_process(
        COMMAND "${CPACK_UPDATER_SIGNING_TOOL}" "${CPACK_UPDATER_SIGNING_CERTIFICATE}" "${CPACK_UPDATER_SIGNING_KEY}"
            "${CPACK_UPDATER_SIGNING_NAME}" "${CPACK_UPDATER_SIGNING_TIMESTAMP_URL}" ${files}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
