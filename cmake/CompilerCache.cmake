# Compiles through ccache when it is installed and no launcher was chosen.
# The cache lives outside the clone (ccache's own directory). Paths under the source
# folder are hashed relative to it, and the debug information names the build folder
# relative to it too, so another clone of the same code, wherever it is, hits the cache.
if(DEFINED CMAKE_CXX_COMPILER_LAUNCHER OR DEFINED CMAKE_C_COMPILER_LAUNCHER)
  return()
endif()
find_program(SUITE_CCACHE ccache)
if(NOT SUITE_CCACHE)
  return()
endif()
set(suite_cache_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} ${SUITE_CCACHE})
set(CMAKE_C_COMPILER_LAUNCHER ${suite_cache_launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${suite_cache_launcher})
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
message(STATUS "Compiler cache: ${SUITE_CCACHE}")
