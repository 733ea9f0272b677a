# The same bytes from every build of the same source: a release (tools/release) is checked
# by building it again, in another folder, at another time, and comparing.
#
# Time: GCC takes __DATE__ and __TIME__ (the framework's compilation date) from
# SOURCE_DATE_EPOCH, MinGW's linker and strip the PE header's time stamp, and CPack the times it
# writes into the packages; tools/release sets it to the commit's time.
#
# Paths: the build's folders appear in the debug information (the compiler's working
# folder, the sources' paths), and through it in the GNU build id, a digest of the whole
# linked file that stripping keeps. Builds other than Debug name both folders relatively,
# so that the program does not depend on, or reveal, where it was built; a Debug build
# keeps the full paths, which a debugger needs to find the sources.
set(release_configurations $<NOT:$<CONFIG:Debug>>)
add_compile_options(
    "$<${release_configurations}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<${release_configurations}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
