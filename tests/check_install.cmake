# Installs the build tree into a fresh prefix and builds the example programs against it, once
# through the CMake package and once through pkg-config, then runs them.  Fails on a missing or
# misplaced file, a build path leaking into an installed file, a consumer that does not build,
# or consumers whose outputs differ (the C and the C++ example print the same table).
#   -DBUILD_DIR=  -DSOURCE_DIR=  -DWORK_DIR=  -DCONFIG=  -DGENERATOR=
#   -DC_COMPILER=  -DCXX_COMPILER=  -DHAVE_TOOL=ON|OFF  -DBINDIR=  -DLIBDIR=  -DINCLUDEDIR=
#   -DPYTHON=  (empty: the Python package is not tried)  -DPYTHON_DIR= (its folder in the prefix)
#   -DPKG_CONFIG=  pkg-config (empty: the examples are built through the CMake package only)
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${CONFIG})

# The layout a consumer relies on.
set(expected
  ${INCLUDEDIR}/astrekon/astrekon.h
  ${LIBDIR}/libastrekon.so ${LIBDIR}/libastrekon.so.0 ${LIBDIR}/libastrekon.a
  ${LIBDIR}/cmake/astrekon/astrekonConfig.cmake ${LIBDIR}/cmake/astrekon/astrekonConfigVersion.cmake
  ${LIBDIR}/cmake/astrekon/astrekonTargets.cmake ${LIBDIR}/pkgconfig/astrekon.pc)
if(HAVE_TOOL)
  list(APPEND expected ${BINDIR}/astrekon share/astrekon/places.bin)
endif()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The atlas adds at most 4 MB to an install.
if(HAVE_TOOL)
  file(SIZE ${prefix}/share/astrekon/places.bin atlas_bytes)
  if(atlas_bytes GREATER 4000000)
    message(FATAL_ERROR "the atlas file has ${atlas_bytes} bytes, over 4 MB")
  endif()
endif()
run(objdump -p ${prefix}/${LIBDIR}/libastrekon.so)
if(NOT run_output MATCHES "SONAME +libastrekon\\.so\\.0\n")
  message(FATAL_ERROR "the shared library has no SONAME libastrekon.so.0:\n${run_output}")
endif()

# No installed text file may name the source or the build tree: the package must work from
# wherever the prefix is.
file(GLOB_RECURSE texts ${prefix}/${LIBDIR}/cmake/*.cmake ${prefix}/${LIBDIR}/pkgconfig/*.pc)
foreach(text ${texts})
  file(READ ${text} content)
  foreach(tree ${SOURCE_DIR} ${BUILD_DIR})
    string(FIND "${content}" "${tree}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${text} names the build-side path ${tree}")
    endif()
  endforeach()
endforeach()

# The installed tool needs no library of the prefix (it links the static one) and finds none
# missing.
if(HAVE_TOOL)
  run(ldd ${prefix}/${BINDIR}/astrekon)
  if(run_output MATCHES "not found" OR run_output MATCHES "libastrekon")
    message(FATAL_ERROR "bin/astrekon loads a library it should not:\n${run_output}")
  endif()
  run(${prefix}/${BINDIR}/astrekon --version)
endif()

# Consumers through the CMake package, with strict warnings so that the public headers stay
# clean for their users.  The C++ consumer asks for C++14: the package's C++17 requirement must
# raise it, or astrekon.hpp (std::string_view, std::optional) would not compile.
set(strict "-Wall -Wextra -Wpedantic -Werror")
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${WORK_DIR}/cmake -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${CONFIG} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_C_FLAGS=${strict} -DCMAKE_CXX_FLAGS=${strict}
    -DCMAKE_C_STANDARD=99 -DCMAKE_C_EXTENSIONS=OFF
    -DCMAKE_CXX_STANDARD=14 -DCMAKE_CXX_EXTENSIONS=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake)

# The same programs through pkg-config, where it is installed (-DPKG_CONFIG= its path).
set(pkg_config_programs "")
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
  set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
  run(${PKG_CONFIG} --cflags astrekon)
  string(STRIP "${run_output}" cflags)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  run(${PKG_CONFIG} --libs astrekon)
  string(STRIP "${run_output}" libs)
  separate_arguments(libs UNIX_COMMAND "${libs}")
  # A prefix outside the loader's path: the programs carry it as their rpath, as the manual
  # says to build them, and run without LD_LIBRARY_PATH.
  run(${PKG_CONFIG} --variable=libdir astrekon)
  string(STRIP "${run_output}" pc_libdir)
  list(APPEND libs "-Wl,-rpath,${pc_libdir}")
  separate_arguments(strict_list UNIX_COMMAND "${strict}")
  file(MAKE_DIRECTORY ${WORK_DIR}/pkgconfig)
  run(${C_COMPILER} -std=c99 ${strict_list} ${cflags} ${SOURCE_DIR}/examples/example.c ${libs} -lm
      -o ${WORK_DIR}/pkgconfig/example_c)
  run(${CXX_COMPILER} -std=c++17 ${strict_list} ${cflags} ${SOURCE_DIR}/examples/example.cpp ${libs}
      -o ${WORK_DIR}/pkgconfig/example_cpp)
  set(pkg_config_programs pkgconfig/example_c pkgconfig/example_cpp)
endif()

# The installed Python package is imported from the prefix, and its example prints the same
# table.
if(PYTHON)
  unset(ENV{LD_LIBRARY_PATH})
  set(ENV{PYTHONPATH} ${prefix}/${PYTHON_DIR})
  set(ENV{PYTHONDONTWRITEBYTECODE} 1)
  run(${PYTHON} -c "import astrekon\nprint(astrekon.__file__)")
  if(NOT run_output MATCHES "^${prefix}/${PYTHON_DIR}/astrekon/__init__\\.py")
    message(FATAL_ERROR "the installed Python package is not the one imported: ${run_output}")
  endif()
  foreach(typed py.typed __init__.pyi)
    if(NOT EXISTS ${prefix}/${PYTHON_DIR}/astrekon/${typed})
      message(FATAL_ERROR "not installed: ${PYTHON_DIR}/astrekon/${typed}")
    endif()
  endforeach()
  run(${PYTHON} ${SOURCE_DIR}/examples/example.py)
  set(python_output "${run_output}")
  message(STATUS "examples/example.py:\n${run_output}")
endif()

# Every build of the programs prints the same: the C interface, the C++ API and the Python
# module agree, and so do the shared and the static library.  The pkg-config builds load the
# installed library through their rpath.
set(outputs "")
foreach(program cmake/example_c cmake/example_c_static cmake/example_cpp cmake/example_cpp_static
        ${pkg_config_programs})
  if(program MATCHES "^pkgconfig/")
    unset(ENV{LD_LIBRARY_PATH})
  else()
    set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
  endif()
  run(${WORK_DIR}/${program})
  if(run_output STREQUAL "")
    message(FATAL_ERROR "${program} printed nothing")
  endif()
  message(STATUS "${program}:\n${run_output}")
  list(APPEND outputs "${run_output}")
endforeach()
if(PYTHON)
  list(APPEND outputs "${python_output}")
endif()
list(REMOVE_DUPLICATES outputs)
list(LENGTH outputs distinct)
if(NOT distinct EQUAL 1)
  message(FATAL_ERROR "the example programs disagree (above)")
endif()

