# windows_gui_program(<target>): a Windows program with a window, as users get it. A GUI
# program (no console opens beside it, and Windows sends it no console events), carrying
# the application manifest (platform/windows/quillex.manifest) that Windows reads before
# the program starts: screen scaling per monitor, the Windows versions it was made for,
# no elevation, the current common controls. The shipped program and the simulated one
# are built the same way, so that tests meet what users run.
include_guard(GLOBAL)
enable_language(RC)

function(windows_gui_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    set(manifest "${PROJECT_SOURCE_DIR}/platform/windows/quillex.manifest")
    set(manifest_rc "${PROJECT_BINARY_DIR}/manifest.rc")
    configure_file("${PROJECT_SOURCE_DIR}/platform/windows/manifest.rc.in" "${manifest_rc}" @ONLY)
    target_sources(${target} PRIVATE "${manifest_rc}")
    set_source_files_properties("${manifest_rc}" TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${manifest}")
endfunction()
