# 32-bit x86: the x87 unit would carry intermediate values in 80-bit registers and round them
# later than the algorithm does; the SSE2 unit rounds each operation to its type.  Whether the
# target is 32-bit x86 is asked of the compiler (its own macros), not of the host's processor
# name, so that a host compiler given -m32 is caught too; such a target gets SSE2 arithmetic,
# and a build whose flags still leave the compiler evaluating in x87 precision stops here (and,
# should the flags change later, at compile time in engine/core/elementary.hpp).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#if !(defined(__i386__) || defined(_M_IX86))
#error not 32-bit x86
#endif
int main() { return 0; }" ASTREKON_TARGET_X86_32)
if(ASTREKON_TARGET_X86_32)
  target_compile_options(astrekon_flags INTERFACE -msse2 -mfpmath=sse)
  set(CMAKE_REQUIRED_FLAGS "-msse2 -mfpmath=sse")
  check_cxx_source_compiles("
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error intermediate results are not rounded to their type
#endif
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error double arithmetic is not done in SSE2
#endif
int main() { return 0; }" ASTREKON_X86_32_SSE2_ARITHMETIC)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT ASTREKON_X86_32_SSE2_ARITHMETIC)
    message(FATAL_ERROR "32-bit x86 needs SSE2 arithmetic (-msse2 -mfpmath=sse): with the x87 "
      "unit the compiler keeps intermediate values in 80-bit registers, and the results would "
      "not have the bits of every other platform")
  endif()
endif()

# Windows: the DLL exports exactly the names and ordinals of its module-definition file, under
# the plain name astrekon.dll; it and the command-line tool carry the compiler's runtime inside
# so that they depend on no DLL beyond the system's.
if(WIN32)
  target_sources(astrekon_shared PRIVATE ${PROJECT_SOURCE_DIR}/src/capi/astrekon.def)
  set_target_properties(astrekon_shared PROPERTIES PREFIX "")
  if(MINGW)
    target_link_options(astrekon_shared PRIVATE -static -static-libgcc -static-libstdc++)
    if(TARGET astrekon)
      target_link_options(astrekon PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
  endif()
endif()

# WebAssembly: the tool and its errors run inside the JavaScript package, so C++ exceptions are
# the engine's own (WebAssembly exception handling), not turned off as emscripten does by
# default.
if(EMSCRIPTEN)
  target_compile_options(astrekon_flags INTERFACE -fwasm-exceptions)
  target_link_options(astrekon_flags INTERFACE -fwasm-exceptions)
endif()
