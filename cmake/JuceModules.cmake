# JUCE compiled once.
#
# Debian's juce::juce_* targets are INTERFACE libraries that carry the module .cpp files
# as interface sources, so every target linking them would compile all of JUCE again.
# Linking them PRIVATE into one static library and re-exporting only its include
# directories and compile definitions gives every consumer the headers and settings
# without the sources.
find_package(JUCE CONFIG REQUIRED)

add_library(juce_modules STATIC)

# The modules compiled in; a release carries their sources beside the program
# (ReleaseFiles.cmake).
set(UPDATER_JUCE_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_audio_basics juce_audio_devices)
list(TRANSFORM UPDATER_JUCE_MODULES PREPEND juce:: OUTPUT_VARIABLE juce_module_targets)
target_link_libraries(juce_modules PRIVATE ${juce_module_targets})
# Not juce::juce_recommended_config_flags: it only repeats the build types' own
# optimisation and debug flags, but after them, so its -g overrode the sanitizer builds'
# lighter debug information (tools/test) and made every compile there half as slow again.

target_compile_definitions(juce_modules
    PUBLIC
        # No embedded browser and no libcurl: the updater uses no network.
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        # A standalone GUI program, not a plug-in.
        JUCE_STANDALONE_APPLICATION=1
        # Lets the test harness run the message loop for a bounded time
        # (MessageManager::runDispatchLoopUntil).
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0)

set_target_properties(juce_modules PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Re-export the headers and settings, not the module sources.
target_include_directories(juce_modules SYSTEM INTERFACE
    $<TARGET_PROPERTY:juce_modules,INCLUDE_DIRECTORIES>)
target_compile_definitions(juce_modules INTERFACE
    $<TARGET_PROPERTY:juce_modules,COMPILE_DEFINITIONS>)

find_package(Threads REQUIRED)
if(WIN32)
    include(WindowsSystemLibraries)
else()
    # Debian's JUCE uses the system's image and compression libraries, and the ALSA and
    # X11 libraries are linked by name rather than loaded, so consumers need them too.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET alsa freetype2 libpng libjpeg zlib)
    target_link_libraries(juce_modules PUBLIC PkgConfig::JUCE_SYSTEM_LIBS Threads::Threads ${CMAKE_DL_LIBS} rt)
endif()
