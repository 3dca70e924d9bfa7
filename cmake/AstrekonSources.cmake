# The library's sources, gathered by folder so that a new routine needs no edit here.  The SVG
# writers of src/render/ serve the tool only, and the atlas of src/atlas/ (places, time zones) is
# beside the engine: each is a library of its own.
file(GLOB_RECURSE ASTREKON_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp)
list(FILTER ASTREKON_SOURCES EXCLUDE REGEX "/src/(render|atlas)/")
file(GLOB ASTREKON_RENDER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/render/*.cpp)
file(GLOB ASTREKON_ATLAS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/atlas/*.cpp)
