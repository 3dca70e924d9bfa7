# Runs a table generator on its data into OUT and fails unless OUT equals the committed HEADER.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${DATA} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${HEADER} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${HEADER} is not what ${SCRIPT} makes of ${DATA}: re-run it")
endif()
