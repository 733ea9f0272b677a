# UPDATER_SANITIZE=address,undefined or UPDATER_SANITIZE=thread builds everything,
# JUCE included, with the sanitizers, so that reports point into whole call stacks.
set(UPDATER_SANITIZE "" CACHE STRING "Comma-separated -fsanitize= list, empty for none")

if(UPDATER_SANITIZE)
    add_compile_options(-fsanitize=${UPDATER_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${UPDATER_SANITIZE})
endif()

# UPDATER_FUZZ (clang only) instruments the program's own code for libFuzzer's coverage
# feedback and builds the fuzz targets; combine it with UPDATER_SANITIZE=address,undefined.
# JUCE is left out: the fuzzed receive path is ours, and instrumenting the framework cost
# a third more compile time for feedback from its containers only.
option(UPDATER_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(UPDATER_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "UPDATER_FUZZ needs clang: configure with CXX=clang++")
    endif()
    add_compile_options($<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,juce_modules>>:-fsanitize=fuzzer-no-link>)
endif()
