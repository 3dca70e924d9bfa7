# Runs the astrekon tool once and checks what it does.
#   -DEXE=           the tool
#   -DARGS=          its arguments, separated by @@ (<empty> stands for an empty argument)
#   -DSTATUS=        the expected exit status
#   -DSTDOUT=        regular expressions, separated by @@, that the output must all match
#   -DSTDOUT_NOT=    regular expressions, separated by @@, that the output must not match
#   -DSTDERR=        a regular expression the error output must match
#   -DLINES=         the number of lines the output must have
#   -DERROR_LINES=   the number of lines of a failure's error output (else it must be one)
#   -DJSON=ON        the output must be one valid JSON value
#   -DJSON_LENGTH=   ... an array of this many elements
#   -DINPUT=         a file the tool reads as its standard input (--batch); a failing run may
#                    then have written the results of the lines before the bad one
#   -DWRITTEN=ON     a failing run writes its output whole, and then says why it failed
#   -DLOCALE=        the locale to run in (LC_ALL; default C.UTF-8)
#   -DCOMPARE_ARGS=  a second run's arguments (@@-separated), and -DCOMPARE_LINE= a regular
#                    expression picking a line of both outputs; -DCOMPARE=DIFFER or SAME, or
#                    -DCOMPARE=WHOLE: the whole outputs and statuses equal
# A failing status must come with an empty output (no partial table, unless WRITTEN) and
# exactly one line on the error output.
cmake_minimum_required(VERSION 3.25)

function(split_args text out)
  if(text STREQUAL "")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "@@" ";" list "${text}")
  set(result "")
  foreach(arg IN LISTS list)
    if(arg STREQUAL "<empty>")
      list(APPEND result "")
    else()
      list(APPEND result "${arg}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(fail message)
  message(FATAL_ERROR "${message}\n--- stdout:\n${out}\n--- stderr:\n${err}")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/run_checks.cmake)

split_args("${ARGS}" args)
if(NOT DEFINED LOCALE)
  set(LOCALE C.UTF-8)
endif()
set(ENV{LC_ALL} "${LOCALE}")
if(DEFINED INPUT)
  execute_process(COMMAND ${EXE} ${args} INPUT_FILE ${INPUT} RESULT_VARIABLE status
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
elseif(ARGS STREQUAL "<empty>")
  # A CMake list cannot hold a single empty element: pass it by hand.
  execute_process(COMMAND ${EXE} "" RESULT_VARIABLE status OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${EXE} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
endif()

if(NOT status STREQUAL "${STATUS}")
  fail("exit status ${status}, expected ${STATUS}")
endif()
if(DEFINED ERROR_LINES)  # a refusal that lists choices, one a line
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines n)
  if(NOT out STREQUAL "" OR NOT n EQUAL ERROR_LINES)
    fail("${n} lines of error output (and output '${out}'), expected ${ERROR_LINES} and none")
  endif()
elseif(NOT STATUS EQUAL 0 AND NOT DEFINED INPUT AND NOT WRITTEN)
  expect_one_line_failure()
elseif(NOT STATUS EQUAL 0 AND WRITTEN AND NOT err MATCHES "^[^\n]*\n$")
  fail("the error message is not exactly one line")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  fail("error output does not match: ${STDERR}")
endif()
if(DEFINED STDOUT)
  expect_matches("${out}" "${STDOUT}" "output")
endif()
if(DEFINED STDOUT_NOT)
  expect_no_match("${out}" "${STDOUT_NOT}" "output")
endif()
if(DEFINED LINES)
  string(REGEX MATCHALL "\n" newlines "${out}")
  list(LENGTH newlines n)
  if(NOT n EQUAL LINES)
    fail("${n} lines of output, expected ${LINES}")
  endif()
endif()
if(JSON)
  string(JSON type ERROR_VARIABLE json_error TYPE "${out}")
  if(json_error)
    fail("the output is not valid JSON: ${json_error}")
  endif()
  if(DEFINED JSON_LENGTH)
    string(JSON length LENGTH "${out}")
    if(NOT type STREQUAL "ARRAY" OR NOT length EQUAL JSON_LENGTH)
      fail("a JSON ${type} of length ${length}, expected an array of ${JSON_LENGTH}")
    endif()
  endif()
endif()
if(DEFINED COMPARE_ARGS)
  split_args("${COMPARE_ARGS}" args2)
  execute_process(COMMAND ${EXE} ${args2} RESULT_VARIABLE status2 OUTPUT_VARIABLE out2)
  if(COMPARE STREQUAL "WHOLE")
    # The whole outputs, byte for byte (no line need be picked).
    if(NOT status2 STREQUAL status OR NOT out2 STREQUAL out)
      string(LENGTH "${out}" n1)
      string(LENGTH "${out2}" n2)
      fail("the second run's output differs (${n1} and ${n2} bytes, status ${status2})")
    endif()
    return()
  endif()
  string(REGEX MATCH "${COMPARE_LINE}[^\n]*" line1 "${out}")
  string(REGEX MATCH "${COMPARE_LINE}[^\n]*" line2 "${out2}")
  if(line1 STREQUAL "" OR line2 STREQUAL "")
    fail("no line matching ${COMPARE_LINE} in both outputs")
  endif()
  if(COMPARE STREQUAL "DIFFER" AND line1 STREQUAL line2)
    fail("the lines are equal: ${line1}")
  endif()
  if(COMPARE STREQUAL "SAME" AND NOT line1 STREQUAL line2)
    fail("the lines differ:\n${line1}\n${line2}")
  endif()
endif()
