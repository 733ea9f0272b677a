# What the installer and the ZIP carry besides the program (included by CMakeLists.txt):
# the licences, and signatures when the build is given a certificate. Both tests make
# the packages with this build's CPack configuration in a scratch folder of their own and
# start no program: they need neither the desktop nor Wine.
add_test(NAME windows.notices
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/notices.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake
        ${PROJECT_BINARY_DIR} $<TARGET_FILE:quillex> ${CMAKE_OBJDUMP} ${UPDATER_WINDOWS_LIBRARIES})
# Signed with a throwaway certificate through the packaging's own signing steps: the
# signing happens at packaging time only, so this build's packaging, given the
# certificate, shows it without a build of its own.
add_test(NAME windows.signing
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/signing.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(windows.notices windows.signing PROPERTIES TIMEOUT 300 LABELS package)
