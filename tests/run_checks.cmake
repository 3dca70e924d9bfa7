# Checks shared by the scripts that run the astrekon tool (run_cli.cmake, run_graph.cmake,
# run_chart.cmake).
# Each script defines fail(message) before it includes this file; out and err are the run's
# standard and error output.

# Every regular expression of `patterns` (separated by @@) must match `text`; `what` names the
# text in the message.
function(expect_matches text patterns what)
  string(REPLACE "@@" ";" list "${patterns}")
  foreach(p IN LISTS list)
    if(NOT text MATCHES "${p}")
      fail("${what} does not match: ${p}")
    endif()
  endforeach()
endfunction()

# No regular expression of `patterns` (separated by @@) may match `text`.
function(expect_no_match text patterns what)
  string(REPLACE "@@" ";" list "${patterns}")
  foreach(p IN LISTS list)
    if(text MATCHES "${p}")
      fail("${what} matches what it must not: ${p}")
    endif()
  endforeach()
endfunction()

# A failed run: nothing on the standard output (no partial table or file content) and exactly
# one line on the error output.
function(expect_one_line_failure)
  if(NOT out STREQUAL "")
    fail("a failed run wrote output")
  endif()
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines n)
  if(NOT n EQUAL 1 OR NOT err MATCHES "\n$")
    fail("the error message is not exactly one line")
  endif()
endfunction()

# A run that wrote an SVG file: `left` (the files in the run's folder) is that file alone, and
# the file is a whole SVG document (the XML declaration and the opening tag, `head` matched
# after them, to the closing tag).  Sets `svg` to its text in the caller's scope.
function(read_written_svg target left head)
  if(NOT "${left}" STREQUAL "out.svg")
    fail("the directory holds '${left}' after the run, expected only out.svg")
  endif()
  file(READ "${target}" text)
  if(NOT text MATCHES "^<\\?xml version=\"1\\.0\" encoding=\"UTF-8\"\\?>\n<svg xmlns=\"http://www\\.w3\\.org/2000/svg\"${head}")
    fail("the file does not start as the SVG document expected")
  endif()
  if(NOT text MATCHES "</svg>\n$")
    fail("the SVG does not end with its closing tag")
  endif()
  set(svg "${text}" PARENT_SCOPE)
endfunction()

# Runs EXE with ARGS (separated by @@, <OUT> standing for `target`) in the folder WORK, and checks
# its exit status against STATUS and its error output against STDERR (when given).  A macro: it
# sets out, err and left (the files then in WORK) in the caller's scope.
macro(run_writing_file)
  string(REPLACE "<OUT>" "${target}" args "${ARGS}")
  string(REPLACE "@@" ";" args "${args}")
  execute_process(COMMAND ${EXE} ${args} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${STATUS}")
    fail("exit status ${status}, expected ${STATUS}")
  endif()
  if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
    fail("error output does not match: ${STDERR}")
  endif()
  file(GLOB left RELATIVE "${WORK}" "${WORK}/*" "${WORK}/.*")
endmacro()
