# Shared build rules: warnings, test programs and deliverables.

# Warnings every target of the suite compiles with.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# A library target with the suite's warnings, its public include folder and what it links.
function(suite_add_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_INCLUDE;LIBS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  suite_warnings(${name})
  if(ARG_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# A framework or platform library compiled into an archive (position independent).
function(suite_static_library name)
  suite_add_library(${name} STATIC ${ARGN})
endfunction()

# A platform layer that is one per process, as the system's libraries are: a shared
# library whose handles, tables and services every module of the suite shares. Its names
# are exported by default; it binds its own calls to itself (-Bsymbolic).
function(suite_platform_library name)
  suite_add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
endfunction()

# A deliverable shared library: hidden symbols, bound to its own copies (-Bsymbolic).
function(suite_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  suite_warnings(${name})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()

# Targets the main job runs, built by the `deliverables` target without tests or benchmarks.
function(suite_deliverable)
  add_dependencies(deliverables ${ARGN})
endfunction()

# A database template of the suite, made at build time by PROGRAM (given the file name) in
# a scratch data directory, copied into the build's templates/ and installed with the
# suite. OUTPUT_VARIABLE receives the built file's path.
function(suite_template target)
  cmake_parse_arguments(ARG "" "PROGRAM;FILE;OUTPUT_VARIABLE" "" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/templates)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${target}-scratch)
  add_custom_command(OUTPUT ${dir}/${ARG_FILE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${scratch}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${scratch} ${dir}
    COMMAND ${CMAKE_COMMAND} -E env RIVOV_DATA=${scratch} $<TARGET_FILE:${ARG_PROGRAM}> ${ARG_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy ${scratch}/${ARG_FILE} ${dir}/${ARG_FILE}
    DEPENDS ${ARG_PROGRAM}
    COMMENT "Building the template ${ARG_FILE}")
  add_custom_target(${target} ALL DEPENDS ${dir}/${ARG_FILE})
  suite_deliverable(${target})
  install(FILES ${dir}/${ARG_FILE} DESTINATION share/korvane/templates)
  set(${ARG_OUTPUT_VARIABLE} ${dir}/${ARG_FILE} PARENT_SCOPE)
endfunction()

# GoogleTest's headers, the heaviest that every test file includes, compiled once per test
# program. Test programs keep line tables only where the build has debug information
# (backtraces still name files and lines): describing every local of every test case is
# most of what compiling a test costs.
function(suite_test_build_costs target)
  if(SUITE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(SUITE_TEST_LINE_TABLES_ONLY)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
  endif()
endfunction()

# One GoogleTest program per library folder, registered with CTest test by test.
# Tests run from the build's bin folder with the suite's modules beside them.
function(suite_test name)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  suite_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  suite_test_build_costs(${name})
  # The test's environment rides on the program's launcher: discovered tests keep only
  # the first entry of a list-valued ENVIRONMENT property.
  if(ARG_ENVIRONMENT)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${ARG_ENVIRONMENT}")
  endif()
  # Tests that share something outside their process (RESOURCE_LOCK names it) never run
  # side by side.
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${SUITE_BIN_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
  # The whole program once more in one process, started from outside the bin folder: state
  # one test leaves behind for the next, or a path found only from bin, fails here.
  set(whole_dir ${CMAKE_BINARY_DIR}/whole-runs/${name})
  file(MAKE_DIRECTORY ${whole_dir})
  add_test(NAME ${name}.whole COMMAND ${name} WORKING_DIRECTORY ${whole_dir})
  set_tests_properties(${name}.whole PROPERTIES TIMEOUT 1200 LABELS "whole;${ARG_LABELS}")
  if(ARG_RESOURCE_LOCK)
    set_tests_properties(${name}.whole PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
endfunction()
