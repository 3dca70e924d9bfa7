# Installation: the public headers, the shared library (with its SONAME), the static library,
# the command-line tool, the Python module, a CMake package (find_package(astrekon CONFIG) giving astrekon::astrekon
# and astrekon::static) and a pkg-config file.  Every installed path is relative to the prefix
# chosen at install time, so the tree can be installed anywhere (cmake --install --prefix DIR)
# and moved afterwards.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ASTREKON_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/astrekon)

# The exported names are the ones a consumer sees: astrekon::astrekon and astrekon::static,
# the same as the in-tree aliases.  On Windows a consumer of the static library must not declare
# the functions as imported from a DLL.
set_target_properties(astrekon_shared PROPERTIES EXPORT_NAME astrekon)
set_target_properties(astrekon_static PROPERTIES EXPORT_NAME static)
target_compile_definitions(astrekon_static INTERFACE ASTREKON_STATIC)

install(TARGETS astrekon_shared astrekon_static EXPORT astrekonTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/astrekon
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")

# The command-line tool (linked with the static library: it needs no run path).
if(TARGET astrekon)
  install(TARGETS astrekon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Its manual page and shell completions, where man, bash-completion, zsh and fish look.
if(TARGET astrekon AND TARGET astrekon_docs)
  install(FILES ${ASTREKON_DOCS_DIR}/astrekon.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${ASTREKON_DOCS_DIR}/astrekon.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME astrekon)
  install(FILES ${ASTREKON_DOCS_DIR}/_astrekon DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  install(FILES ${ASTREKON_DOCS_DIR}/astrekon.fish
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()

# The atlas file, where the tool looks for it (its own folder's ../share/astrekon).
if(TARGET astrekon_atlas_file)
  install(FILES ${ASTREKON_ATLAS_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/astrekon)
endif()

# The Python package is installed by python/CMakeLists.txt, beside its extension module or not
# at all.

install(EXPORT astrekonTargets NAMESPACE astrekon::
  DESTINATION ${ASTREKON_INSTALL_CMAKEDIR} FILE astrekonTargets.cmake)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/astrekonConfig.cmake.in
  ${PROJECT_BINARY_DIR}/astrekonConfig.cmake
  INSTALL_DESTINATION ${ASTREKON_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/astrekonConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/astrekonConfig.cmake
  ${PROJECT_BINARY_DIR}/astrekonConfigVersion.cmake
  DESTINATION ${ASTREKON_INSTALL_CMAKEDIR})

# pkg-config: the prefix is found from the file's own place (${pcfiledir}), so the file stays
# right whatever prefix the tree is installed under.
file(RELATIVE_PATH _astrekon_pc_to_prefix
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" _astrekon_pc_to_prefix "${_astrekon_pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/astrekon.pc.in ${PROJECT_BINARY_DIR}/astrekon.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/astrekon.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
