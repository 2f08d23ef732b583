# The JVM harness for test programs: win_add_jvm_harness(target [JAVA_SOURCES ...]) compiles
# the plug-in stand-ins and the given Java sources with the JDK's compiler into the build
# folder, and gives the program the harness with that folder as its class path.
find_program(WIN_JAVAC javac HINTS $ENV{JAVA_HOME}/bin /usr/lib/jvm/default-java/bin)
if(NOT WIN_JAVAC)
  return()
endif()
get_filename_component(javac_real ${WIN_JAVAC} REALPATH)
get_filename_component(jdk_bin ${javac_real} DIRECTORY)
get_filename_component(WIN_JDK_HOME ${jdk_bin} DIRECTORY CACHE)
set(WIN_JVM_KIT_DIR ${CMAKE_CURRENT_LIST_DIR}/../testkit/jvm CACHE INTERNAL "")

function(win_add_jvm_harness target)
  cmake_parse_arguments(ARG "" "" "JAVA_SOURCES" ${ARGN})
  file(GLOB_RECURSE standins CONFIGURE_DEPENDS ${WIN_JVM_KIT_DIR}/java/*.java)
  set(classes ${CMAKE_CURRENT_BINARY_DIR}/${target}_classes)
  add_custom_command(OUTPUT ${classes}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
    COMMAND ${WIN_JAVAC} --release 17 -encoding UTF-8 -nowarn -d ${classes} ${standins} ${ARG_JAVA_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${classes}.stamp
    DEPENDS ${standins} ${ARG_JAVA_SOURCES}
    COMMENT "Compiling the Java classes of ${target}" VERBATIM)
  add_custom_target(${target}_java DEPENDS ${classes}.stamp)
  add_dependencies(${target} ${target}_java)
  target_sources(${target} PRIVATE ${WIN_JVM_KIT_DIR}/jvm_harness.cpp)
  target_include_directories(${target} PRIVATE ${WIN_JVM_KIT_DIR} ${WIN_JNI_INCLUDE_DIR} ${WIN_JNI_INCLUDE_DIR}/linux)
  target_compile_definitions(${target} PRIVATE JVM_TEST_CLASS_PATH="${classes}" JVM_TEST_JDK_HOME="${WIN_JDK_HOME}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
endfunction()
