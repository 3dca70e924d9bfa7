# Runs `astrekon chart` once into a fresh directory and checks the wheel it writes, or, for a run
# that must fail, that it leaves nothing behind.
#   -DEXE=      the tool
#   -DARGS=     its arguments, separated by @@; <OUT> stands for the output file WORK/out.svg
#   -DWORK=     the directory to run in (emptied first)
#   -DSTATUS=   the expected exit status
#   -DSTDERR=   a regular expression the error output must match
#   -DHOUSES=   ON: the wheel must have twelve cusps, in zodiacal order
#   -DOUTER=    ON: the wheel must have a second ring of bodies
#   -DSVG_MATCH= regular expressions, separated by @@, that the SVG must all match
#   -DSVG_NO_MATCH= regular expressions, separated by @@, none of which the SVG may match
#   -DRSVG=     rsvg-convert: the SVG must render to a PNG of the wheel's size, not blank
# Every wheel written must be a whole document with each of the fifteen bodies once in its ring
# and the twelve sign symbols.
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}\n--- stdout:\n${out}\n--- stderr:\n${err}")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/run_checks.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(target "${WORK}/out.svg")
run_writing_file()
if(NOT STATUS EQUAL 0)
  expect_one_line_failure()
  if(NOT "${left}" STREQUAL "")
    fail("the failed run left '${left}' in the directory")
  endif()
  return()
endif()
read_written_svg("${target}" "${left}"
  " width=\"1000\" height=\"1160\" viewBox=\"0 0 1000 1160\"")
set(rings inner)
if(OUTER)
  list(APPEND rings outer)
endif()
foreach(ring IN LISTS rings)
  foreach(body Sun Moon Mercury Venus Mars Jupiter Saturn Uranus Neptune Pluto Chiron Ceres
          Pallas Juno Vesta)
    string(REGEX MATCHALL "data-body=\"${body}\" data-ring=\"${ring}\"" found "${svg}")
    list(LENGTH found n)
    if(NOT n EQUAL 1)
      fail("${body} is drawn ${n} times in the ${ring} ring")
    endif()
  endforeach()
endforeach()
string(REGEX MATCHALL "class=\"sign\"" signs "${svg}")
list(LENGTH signs n)
if(NOT n EQUAL 12)
  fail("${n} sign symbols, expected 12")
endif()
string(REGEX MATCHALL "class=\"cusp\" data-house=\"[0-9]+\" data-longitude=\"[0-9.]+\"" cusps "${svg}")
list(LENGTH cusps n)
if(HOUSES)
  if(NOT n EQUAL 12)
    fail("${n} cusps, expected 12")
  endif()
  # Zodiacal order: going from each cusp to the next forward, once round the circle in all.
  # Longitudes are read in millionths of a degree.
  set(previous "")
  set(first "")
  set(total 0)
  foreach(cusp IN LISTS cusps)
    string(REGEX MATCH "data-longitude=\"([0-9]+)\\.([0-9]+)\"" _ "${cusp}")
    set(v "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    string(REGEX REPLACE "^0+([0-9])" "\\1" v "${v}")
    if(first STREQUAL "")
      set(first ${v})
    else()
      math(EXPR step "(${v} - ${previous} + 360000000) % 360000000")
      if(step EQUAL 0)
        fail("two cusps at one longitude")
      endif()
      math(EXPR total "${total} + ${step}")
    endif()
    set(previous ${v})
  endforeach()
  math(EXPR step "(${first} - ${previous} + 360000000) % 360000000")
  math(EXPR total "${total} + ${step}")
  if(NOT total EQUAL 360000000)
    fail("the cusps go round ${total} millionths of a degree, not once: out of order")
  endif()
elseif(NOT n EQUAL 0)
  fail("a wheel without a place has no houses, but ${n} cusps are drawn")
endif()
if(DEFINED SVG_MATCH)
  expect_matches("${svg}" "${SVG_MATCH}" "the SVG")
endif()
if(DEFINED SVG_NO_MATCH)
  expect_no_match("${svg}" "${SVG_NO_MATCH}" "the SVG")
endif()

if(DEFINED RSVG)
  set(png "${WORK}/out.png")
  execute_process(COMMAND ${RSVG} -o "${png}" "${target}" RESULT_VARIABLE status
    ERROR_VARIABLE rsvg_err)
  if(NOT status EQUAL 0)
    fail("rsvg-convert failed: ${rsvg_err}")
  endif()
  # The PNG's header: width and height, four bytes each, from byte 16.
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  if(NOT width STREQUAL "000003e8" OR NOT height STREQUAL "00000488")
    fail("the picture is 0x${width} by 0x${height} pixels, not 1000 by 1160")
  endif()
  file(SIZE "${png}" bytes)
  if(bytes LESS 20000)
    fail("the picture is only ${bytes} bytes: hardly anything drawn")
  endif()
endif()
