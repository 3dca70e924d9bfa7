# Checks the installed manual page and shell completions of the astrekon tool against the names
# of its options and subcommands (the list the build writes from the option table).
#   -DEXE=        the installed tool
#   -DNAMES=      the list of names, one a line
#   -DMAN=        the installed astrekon.1
#   -DBASH=  -DZSH=  -DFISH=   the installed completions
#   -DBASH_SHELL= bash, to run the bash completion; -DGROFF= groff, to check the page (optional)
#   -DZSH_SHELL=  zsh, to check the zsh completion's syntax (optional)
#   -DFISH_SHELL= fish, to check the fish completion's syntax and run it (optional)
# Every name must appear in `astrekon --help`, in the manual page (with its hyphens as \-), in
# the three completions; the bash and the fish completion must offer what each case of a table
# expects.
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

foreach(file IN ITEMS ${NAMES} ${MAN} ${BASH} ${ZSH} ${FISH})
  if(NOT EXISTS "${file}")
    fail("missing: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${EXE} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("astrekon --help failed")
endif()
file(READ ${MAN} man)
file(READ ${BASH} bash)
file(READ ${ZSH} zsh)
file(READ ${FISH} fish)
file(STRINGS ${NAMES} names)
list(LENGTH names count)
if(count LESS 10)
  fail("the list of names holds only ${count} entries")
endif()

foreach(name IN LISTS names)
  # Not part of a longer name: --to is not found in --tt or --to-x.
  set(word "(^|[^-a-z])${name}([^-a-z]|$)")
  string(REPLACE "-" "\\\\-" roff_name "${name}")
  set(roff_word "(^|[^-a-z])${roff_name}([^-a-z]|$)")
  foreach(place IN ITEMS help bash zsh)
    if(NOT "${${place}}" MATCHES "${word}")
      fail("${name} is not in the ${place} text")
    endif()
  endforeach()
  if(NOT man MATCHES "${roff_word}")
    fail("${name} is not in the manual page")
  endif()
  # fish names an option by its letters: -l format, -s o.
  if(name MATCHES "^--(.*)")
    set(fish_word " -l ${CMAKE_MATCH_1} ")
  elseif(name MATCHES "^-(.)$")
    set(fish_word " -s ${CMAKE_MATCH_1} ")
  else()
    set(fish_word " -a ${name} ")
  endif()
  string(FIND "${fish}" "${fish_word}" at)
  if(at EQUAL -1)
    fail("${name} is not in the fish completion ('${fish_word}')")
  endif()
endforeach()

if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${MAN} ERROR_VARIABLE warnings
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    fail("groff finds fault with the manual page:\n${warnings}")
  endif()
endif()

# The bash completion: the words typed (the last one being completed) and what it must offer,
# from the option table's subcommands and choices (the house systems', ayanamsas' and points'
# names as the library gives them: chart.hpp and points.hpp).
set(cases
  "astrekon ev|events"
  "astrekon help gr|graph"
  "astrekon events --form|--format"
  "astrekon graph --mo|--modulus"
  "astrekon events --mo|"
  "astrekon --st|--step"
  "astrekon events --st|"
  "astrekon --format c|csv"
  "astrekon --precision s|seconds"
  "astrekon --bodies sun,ma|sun,mars"
  "astrekon graph --modulus 4|45"
  "astrekon --houses wh|whole-sign"
  "astrekon --houses e|equal equal-mc"
  "astrekon --houses-fallback kr|krusinski"
  "astrekon --sidereal fa|fagan-bradley"
  "astrekon --sidereal ush|usha-shashi"
  "astrekon --sidereal use|user"
  "astrekon --points true_s|true_south_node"
  "astrekon --fold a|after")
execute_process(COMMAND ${BASH_SHELL} -n ${BASH} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("bash finds the completion faulty:\n${err}")
endif()
# A completion case "TYPED|EXPECTED": sets typed and expected (empty when nothing is offered).
macro(split_case case)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 typed)
  list(LENGTH parts n)
  set(expected "")
  if(n GREATER 1)
    list(GET parts 1 expected)
  endif()
endmacro()
foreach(case IN LISTS cases)
  split_case("${case}")
  execute_process(COMMAND ${BASH_SHELL} -c
    "source '${BASH}'; COMP_WORDS=(${typed}); COMP_CWORD=$(( \${#COMP_WORDS[@]} - 1 )); _astrekon; echo \"\${COMPREPLY[*]}\""
    OUTPUT_VARIABLE offered OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT offered STREQUAL "${expected}")
    fail("bash completion of '${typed}': offered '${offered}', expected '${expected}'")
  endif()
endforeach()

if(ZSH_SHELL)
  execute_process(COMMAND ${ZSH_SHELL} -n ${ZSH} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("zsh finds the completion faulty:\n${err}")
  endif()
endif()

# fish: the same cases, each candidate the first field of a line of `complete -C`.
if(FISH_SHELL)
  execute_process(COMMAND ${FISH_SHELL} --no-config -n ${FISH} RESULT_VARIABLE status
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("fish finds the completion faulty:\n${err}")
  endif()
  foreach(case IN LISTS cases)
    split_case("${case}")
    execute_process(COMMAND ${FISH_SHELL} --no-config -c
      "source '${FISH}'; complete -C '${typed}' | string split -f1 \\t | string join ' '; true"
      OUTPUT_VARIABLE offered OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT offered STREQUAL "${expected}")
      fail("fish completion of '${typed}': offered '${offered}', expected '${expected}'")
    endif()
  endforeach()
endif()
