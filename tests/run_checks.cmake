# Checks shared by the scripts that run the astrekon tool (run_cli.cmake, run_graph.cmake).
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
