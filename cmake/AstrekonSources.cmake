# The library's sources, gathered by folder so that a new routine needs no edit here.
file(GLOB_RECURSE ASTREKON_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp)
