# The committed stand-in image is exactly what make_standin_image writes, and the build
# knows it by its digest.
execute_process(COMMAND "${GENERATOR}" "${SCRATCH}" RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
    message(FATAL_ERROR "make_standin_image failed: ${generated}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}" "${COMMITTED}"
    RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} differs from what make_standin_image writes")
endif()
# The build recognises the stand-in by this digest: regenerated with other bytes, the
# digest must change with it, or builds of the new stand-in would pass for releases.
file(SHA256 "${COMMITTED}" committed_digest)
if(NOT committed_digest STREQUAL STANDIN_SHA256)
    message(FATAL_ERROR "${COMMITTED} has the digest ${committed_digest}; the build takes the stand-in's to be "
        "${STANDIN_SHA256} (UPDATER_STANDIN_IMAGE_SHA256 in resources/CMakeLists.txt)")
endif()
