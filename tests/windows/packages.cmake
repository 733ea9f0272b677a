# What the installer and the ZIP carry besides the program (included by CMakeLists.txt):
# the licences. The test makes the packages with this build's CPack configuration in a
# scratch folder of its own and starts no program: it needs neither the desktop nor Wine.
add_test(NAME windows.notices
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/notices.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake
        ${PROJECT_BINARY_DIR} $<TARGET_FILE:quillex> ${CMAKE_OBJDUMP} ${UPDATER_WINDOWS_LIBRARIES})
set_tests_properties(windows.notices PROPERTIES TIMEOUT 300 LABELS package)
