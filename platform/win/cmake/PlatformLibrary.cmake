# suite_platform_library(name SOURCES ... [PUBLIC_INCLUDE dir] [LIBS ...])
# A platform layer that is one per process, as the system's libraries are: a shared
# library whose handles, tables and services every module of the suite shares. Its names
# are exported by default; it binds its own calls to itself (-Bsymbolic).
function(suite_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_INCLUDE;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  suite_warnings(${name})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  if(ARG_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()
