# Build-time settings compiled into a generated header.
# Generated headers live in <build>/generated and are on every library's include path.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)

# The build number, written into every full save.
set(OSTREL_BUILD_NUMBER 1 CACHE STRING "Build number written into saves")
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_info.h.in ${CMAKE_BINARY_DIR}/generated/build_info.h @ONLY)
