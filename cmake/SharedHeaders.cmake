# JUCE's headers take about half the time of compiling each of the program's own source
# files, in every file that includes them. With clang they are precompiled once and
# loaded from one binary file instead: that took the sanitizer build from 259 to 224 s
# on two cores. GCC's precompiled header with full debug information is over 300 MB, and
# loading it into every compile cost more than it saved (278 against 244 s), so GCC
# builds read the headers as they are.
#
# A precompiled header can only be loaded by compiles with the same settings as its own:
# the program's library builds one and the targets built like it reuse it; the tests
# build one of their own that adds GoogleTest. A source file that has to set something
# before the framework's headers are read opts out (SKIP_PRECOMPILE_HEADERS).
set(UPDATER_JUCE_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_devices/juce_audio_devices.h>)

# shared_headers(<target> PRIVATE <header>...) or shared_headers(<target> REUSE_FROM
# <target>): target_precompile_headers where it pays.
function(shared_headers target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_precompile_headers(${target} ${ARGN})
    endif()
endfunction()
