# The committed stand-in image is exactly what make_standin_image writes.
execute_process(COMMAND "${GENERATOR}" "${SCRATCH}" RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
    message(FATAL_ERROR "make_standin_image failed: ${generated}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}" "${COMMITTED}"
    RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} differs from what make_standin_image writes")
endif()
