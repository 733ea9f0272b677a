# UPDATER_DEBIAN_BUILDFLAGS=ON builds everything, JUCE included, with the flags Debian
# builds its own packages with, as dpkg-buildflags gives them on this machine: the
# distribution's optimisation and debug information, and every hardening feature (a stack
# protector, fortified C library calls, relocations read-only and bound at start). The
# executable is position-independent because Debian's compilers make it so by default.
# The Debian package is built this way; the test and development builds are not, since
# fortified calls need optimisation, which would take their debugging away.
option(UPDATER_DEBIAN_BUILDFLAGS "Build with dpkg-buildflags' flags, hardening included (the Debian package's build)" OFF)

if(UPDATER_DEBIAN_BUILDFLAGS)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

    # Binding relocations at start (-z now) is not among dpkg-buildflags' defaults, so all
    # hardening is asked for; a packager's own DEB_BUILD_MAINT_OPTIONS come after and win.
    # Run from the source folder, which its -ffile-prefix-map then shortens to ".", so
    # the program does not carry the path of the machine it was built on.
    function(dpkg_buildflags name result)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                ${DPKG_BUILDFLAGS} --get ${name}
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE flags
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        set(${result} "${flags}" PARENT_SCOPE)
    endfunction()

    # The project compiles C++ only, so CFLAGS has nothing to reach.
    dpkg_buildflags(CPPFLAGS debian_cppflags)
    dpkg_buildflags(CXXFLAGS debian_cxxflags)
    dpkg_buildflags(LDFLAGS debian_ldflags)
    string(APPEND CMAKE_CXX_FLAGS " ${debian_cppflags} ${debian_cxxflags}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_ldflags}")
    message(STATUS "Debian build flags: ${debian_cppflags} ${debian_cxxflags} / ${debian_ldflags}")
endif()
