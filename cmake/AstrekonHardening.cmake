# The usual hardening of the shipped binaries, for the optimised builds on ELF platforms: a
# stack protector on every function with an array or an address taken, checked string and
# memory calls, probes that keep the stack from jumping over its guard page, control-flow
# protection marks (x86), and every relocation resolved and made read-only at load.  None of
# these touches the floating-point arithmetic, so every result keeps its bits.
#   ASTREKON_HARDENED  set to TRUE when the whole set applies (the test of the ELF properties
#                      runs then)
include(CheckCXXCompilerFlag)

set(ASTREKON_HARDENED FALSE)
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  set(release_config "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  set(hardening_flags -fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "ASTREKON_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND hardening_flags ${flag})
    endif()
  endforeach()
  # The sanitizers check memory calls themselves and do not go with the checked variants.
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    list(APPEND hardening_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    set(fortified TRUE)
  endif()
  target_compile_options(astrekon_flags INTERFACE "$<${release_config}:${hardening_flags}>")
  foreach(binary astrekon_shared astrekon astrekon_python)  # the Python module when built
    if(TARGET ${binary})
      target_link_options(${binary} PRIVATE "$<${release_config}:LINKER:-z,relro,-z,now>")
    endif()
  endforeach()
  list(LENGTH hardening_flags count)
  if(fortified AND count EQUAL 5 AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(ASTREKON_HARDENED TRUE)
  endif()
endif()
