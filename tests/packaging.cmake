# The installed tree: layout, the CMake package and pkg-config, each used by the examples.
if(TARGET astrekon)
  set(have_tool ON)
else()
  set(have_tool OFF)
endif()
add_test(NAME install_consumers
  COMMAND ${CMAKE_COMMAND}
          -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install_consumers -DCONFIG=$<CONFIG>
          -DGENERATOR=${CMAKE_GENERATOR}
          -DC_COMPILER=${CMAKE_C_COMPILER} -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
          -DHAVE_TOOL=${have_tool} -DBINDIR=${CMAKE_INSTALL_BINDIR}
          -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_install.cmake)
set_tests_properties(install_consumers PROPERTIES TIMEOUT 300)
