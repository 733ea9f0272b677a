# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix:
# the POSIX thread model, which the C++ standard library's threads need).
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake
# The image libraries the framework draws with are looked for in the folder that
# tools/windows-libraries builds them into (see UPDATER_WINDOWS_LIBRARIES there).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

if(NOT UPDATER_WINDOWS_LIBRARIES)
    if(DEFINED ENV{UPDATER_WINDOWS_LIBRARIES})
        set(UPDATER_WINDOWS_LIBRARIES "$ENV{UPDATER_WINDOWS_LIBRARIES}")
    else()
        set(UPDATER_WINDOWS_LIBRARIES "$ENV{HOME}/.cache/quillex/windows-libraries")
    endif()
endif()
set(UPDATER_WINDOWS_LIBRARIES "${UPDATER_WINDOWS_LIBRARIES}" CACHE PATH
    "Where tools/windows-libraries put libpng and libjpeg built for Windows")

# Libraries and headers come from the MinGW system root and that folder only, never from
# the build machine's own; its programs still run here.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} "${UPDATER_WINDOWS_LIBRARIES}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The framework's CMake package is plain CMake and sources, the same for every target
# system; it is the one package taken from the build machine.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE CMake package")

# The build machine's pkg-config would offer its Linux libraries; it sees only what was
# built for Windows.
set(ENV{PKG_CONFIG_LIBDIR} "${UPDATER_WINDOWS_LIBRARIES}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Programs that need no DLL beside them: the compiler's own run-time libraries and
# every library linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Build-time tools and tests run under Wine, in a prefix of this build's own. The emulator
# is one program, the build's own wine-run that names the prefix: GoogleTest's discovery
# of test cases passes a list of more than one item on as a single path.
set(UPDATER_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
if(NOT CMAKE_IN_TRY_COMPILE)
    file(CONFIGURE OUTPUT "${CMAKE_CROSSCOMPILING_EMULATOR}"
        CONTENT "#!/bin/sh\nexec '${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run' '${UPDATER_WINE_PREFIX}' \"$@\"\n")
    file(CHMOD "${CMAKE_CROSSCOMPILING_EMULATOR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
