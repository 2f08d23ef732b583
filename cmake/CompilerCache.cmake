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
# Precompiled headers come in through -include, which ccache caches once told to trust
# them (the sloppiness its manual names for them).
set(suite_cache_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${SUITE_CCACHE})
set(CMAKE_C_COMPILER_LAUNCHER ${suite_cache_launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${suite_cache_launcher})
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
message(STATUS "Compiler cache: ${SUITE_CCACHE}")
