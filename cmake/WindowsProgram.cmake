# quillex.exe as a Windows program (included by app/CMakeLists.txt): a GUI program with
# its manifest (WindowsGuiProgram.cmake), and the program's icon and version information as
# Windows resources. The icon is drawn from the same SVG as the Linux desktop's.
include(WindowsGuiProgram)
windows_gui_program(quillex)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

# The sizes Windows asks an icon for: lists and title bars, the taskbar, large tiles. The
# largest goes in as the PNG it is drawn as (Windows reads PNG entries in icons since
# Vista), a twenty-seventh of the same picture as an uncompressed bitmap; the small ones
# stay bitmaps, which every part of Windows reads.
set(windows_icon_small_sizes 16 24 32 48)
set(windows_icon_large_size 256)
set(windows_icon_dir "${PROJECT_BINARY_DIR}/windows-icon")
set(windows_icon "${windows_icon_dir}/quillex.ico")
set(windows_icon_commands)
set(windows_icon_bitmaps)
foreach(size IN LISTS windows_icon_small_sizes windows_icon_large_size)
    list(APPEND windows_icon_commands COMMAND "${RSVG_CONVERT}" --width=${size} --height=${size}
        --output "${windows_icon_dir}/${size}.png" "${PROJECT_SOURCE_DIR}/resources/quillex.svg")
    if(size IN_LIST windows_icon_small_sizes)
        list(APPEND windows_icon_bitmaps "${windows_icon_dir}/${size}.png")
    endif()
endforeach()
add_custom_command(
    OUTPUT "${windows_icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${windows_icon_dir}"
    ${windows_icon_commands}
    COMMAND "${ICOTOOL}" --create --output "${windows_icon}" ${windows_icon_bitmaps}
        "--raw=${windows_icon_dir}/${windows_icon_large_size}.png"
    DEPENDS "${PROJECT_SOURCE_DIR}/resources/quillex.svg"
    VERBATIM)

configure_file("${PROJECT_SOURCE_DIR}/platform/windows/quillex.rc.in" "${PROJECT_BINARY_DIR}/quillex.rc" @ONLY)
target_sources(quillex PRIVATE "${PROJECT_BINARY_DIR}/quillex.rc")
set_source_files_properties("${PROJECT_BINARY_DIR}/quillex.rc" PROPERTIES OBJECT_DEPENDS "${windows_icon}")
