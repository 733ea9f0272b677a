# install_gzipped(<file> <install(FILES) arguments>...) installs <file> compressed, as
# <its name>.gz, compressed at build time. Debian's policy has manual pages and changelogs
# compressed with gzip at its best ratio and without the file's name and time in the
# header, so that the same source gives the same bytes wherever it is built.
find_program(GZIP gzip REQUIRED)

function(install_gzipped source)
    get_filename_component(name "${source}" NAME)
    set(folder "${PROJECT_BINARY_DIR}/gzipped")
    set(compressed "${folder}/${name}.gz")
    add_custom_command(
        OUTPUT "${compressed}"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${folder}/${name}"
        COMMAND "${GZIP}" -9 --no-name --force "${folder}/${name}"
        DEPENDS "${source}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "gzipped_${name}" target)
    add_custom_target(${target} ALL DEPENDS "${compressed}")
    install(FILES "${compressed}" ${ARGN})
endfunction()
