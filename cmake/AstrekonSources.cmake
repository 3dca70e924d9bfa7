# The library's sources, gathered by folder so that a new routine needs no edit here.  The SVG
# writers of src/render/ serve the tool only: they are a library of their own.
file(GLOB_RECURSE ASTREKON_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp)
list(FILTER ASTREKON_SOURCES EXCLUDE REGEX "/src/render/")
file(GLOB ASTREKON_RENDER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/render/*.cpp)
