# The Debian package (cpack -G DEB): the common install rules of Packaging.cmake, and what
# Debian's policy asks of every package besides: the copyright and licence in its
# machine-readable format, the Debian changelog, a version with a Debian revision. These
# go into the package only: `cmake --install` leaves them out (component "debian").
set(debian_files "${PROJECT_SOURCE_DIR}/packaging/debian")
set(debian_doc "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")

# The changelog's latest entry names the package's version: the program's own, which it
# must match, and the Debian revision, counted up for a new package of the same program.
file(STRINGS "${debian_files}/changelog" latest_entry LIMIT_COUNT 1)
if(NOT latest_entry MATCHES "^${CPACK_PACKAGE_NAME} \\(([^)-]+)-([^)]+)\\)")
    message(FATAL_ERROR "packaging/debian/changelog: no version with a Debian revision in '${latest_entry}'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/debian/changelog's latest entry is for ${CMAKE_MATCH_1}, "
        "the program is ${PROJECT_VERSION}: add an entry for it")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

# The copyright's Source field says where the source of this very version is
# (ReleaseFiles.cmake), as a field's text goes on: each further line indented.
string(REPLACE "\n" "\n " debian_source_note "${UPDATER_SOURCE_NOTE}")
configure_file("${debian_files}/copyright.in" "${PROJECT_BINARY_DIR}/debian/copyright" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/debian/copyright" DESTINATION ${debian_doc}
    COMPONENT debian EXCLUDE_FROM_ALL)
configure_file("${debian_files}/changelog" "${PROJECT_BINARY_DIR}/debian/changelog.Debian" COPYONLY)
install_gzipped("${PROJECT_BINARY_DIR}/debian/changelog.Debian" DESTINATION ${debian_doc}
    COMPONENT debian EXCLUDE_FROM_ALL)
# lintian's findings that do not apply to this package, each with its reason.
install(FILES "${debian_files}/lintian-overrides" DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME ${CPACK_PACKAGE_NAME} COMPONENT debian EXCLUDE_FROM_ALL)

# One package of both components: those of every install (the default one) and these.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)

# The package keeps its name, so that a release installs over a test build; the file
# says what it holds.
if(UPDATER_TEST_IMAGE)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE debian_architecture
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(CPACK_DEBIAN_FILE_NAME
        "${CPACK_PACKAGE_NAME}-test-image_${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}_${debian_architecture}.deb")
else()
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION sound)

# The libraries the program links (X11 and D-Bus's among them) are found by dpkg-shlibdeps. JUCE
# loads the other X libraries at run time, so they are named here: without Xext there is
# no window at all; without fontconfig's configuration the framework finds no font (the
# package brings one in); cursors and the screen layout of several monitors come from
# the others, which the program can do without.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxext6, fontconfig-config")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxinerama1, libxrandr2")
