# What the framework needs from the system and its libraries in a Windows build
# (included by JuceModules.cmake).

target_compile_definitions(juce_modules PUBLIC
    # The WinRT MIDI API needs headers that MinGW does not have; the classic Windows MIDI
    # API reaches USB-MIDI devices just as well.
    JUCE_USE_WINRT_MIDI=0)

# Debian's JUCE draws images with the system's libpng and libjpeg (its bundled copies are
# removed); for Windows they are built by tools/windows-libraries. zlib comes with MinGW
# (libz-mingw-w64-dev), as a static library too, not its DLL.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

target_link_libraries(juce_modules PUBLIC
    PNG::PNG JPEG::JPEG ZLIB::ZLIB Threads::Threads
    # The Windows libraries the framework's modules call into.
    uuid wsock32 wininet version ole32 ws2_32 oleaut32 imm32 comdlg32 shlwapi rpcrt4 winmm gdi32 dxgi)

# The framework uses the DXGI factory it asks the system for without checking that it got
# one; every call is routed through platform/windows/DxgiFactory.cpp, which hands it a
# factory without adapters where the system refuses (the file says why). Built into this
# library so that the linker finds it wherever the library comes in a program's link line.
set(dxgi_factory "${PROJECT_SOURCE_DIR}/platform/windows/DxgiFactory.cpp")
target_sources(juce_modules PRIVATE "${dxgi_factory}")
set_source_files_properties("${dxgi_factory}" PROPERTIES
    COMPILE_OPTIONS "$<TARGET_PROPERTY:project_warnings,INTERFACE_COMPILE_OPTIONS>")
target_link_options(juce_modules INTERFACE -Wl,--wrap=CreateDXGIFactory)
