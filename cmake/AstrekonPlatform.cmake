# What the targets need on particular platforms so that every result keeps its bits.

# 32-bit x86: the x87 unit would carry intermediate values in 80-bit registers and round them
# later than the algorithm does; the SSE2 unit rounds each operation to its type.
if(NOT EMSCRIPTEN AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86)$")
  target_compile_options(astrekon_flags INTERFACE -msse2 -mfpmath=sse)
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
