find_package(Python3 3.7 COMPONENTS Interpreter)

# The installed tree: layout, the CMake package and pkg-config, each used by the examples, and
# the installed Python module.
if(TARGET astrekon)
  set(have_tool ON)
else()
  set(have_tool OFF)
endif()
# pkg-config (Debian's pkgconf) builds the examples a second way where it is installed.
find_program(ASTREKON_PKG_CONFIG pkg-config)
if(NOT ASTREKON_PKG_CONFIG)
  message(STATUS "astrekon: no pkg-config; install_consumers builds the examples through CMake only")
  set(ASTREKON_PKG_CONFIG "")
endif()
add_test(NAME install_consumers
  COMMAND ${CMAKE_COMMAND}
          -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install_consumers -DCONFIG=$<CONFIG>
          -DGENERATOR=${CMAKE_GENERATOR}
          -DC_COMPILER=${CMAKE_C_COMPILER} -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
          -DHAVE_TOOL=${have_tool} -DBINDIR=${CMAKE_INSTALL_BINDIR}
          -DPKG_CONFIG=${ASTREKON_PKG_CONFIG}
          -DPYTHON=$<$<TARGET_EXISTS:astrekon_python>:${Python3_EXECUTABLE}>
          -DPYTHON_DIR=${ASTREKON_PYTHON_INSTALL_DIR}
          -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_install.cmake)
set_tests_properties(install_consumers PROPERTIES TIMEOUT 300)

# The Python package's tests, on the package just built (build/<preset>/python; a sanitizer
# build makes none, see python/CMakeLists.txt).
if(TARGET astrekon_python)
  add_test(NAME python_module
    COMMAND ${Python3_EXECUTABLE} -m unittest discover -v -s ${PROJECT_SOURCE_DIR}/python/tests)
  set_tests_properties(python_module PROPERTIES ENVIRONMENT
    "PYTHONPATH=${ASTREKON_PYTHON_DIR};PYTHONDONTWRITEBYTECODE=1")
  if(TARGET astrekon)
    set_property(TEST python_module APPEND PROPERTY ENVIRONMENT "ASTREKON_CLI=$<TARGET_FILE:astrekon>")
  endif()
endif()
