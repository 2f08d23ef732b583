# Sanitized builds: SUITE_SANITIZE lists the sanitizers every target compiles and links
# with, e.g. -DSUITE_SANITIZE="address;undefined" in a build folder of its own. A finding
# stops the program (no recovery), so a test that trips one fails.
set(SUITE_SANITIZE "" CACHE STRING "Sanitizers for every target (address, undefined, ...)")
if(NOT SUITE_SANITIZE)
  return()
endif()
list(JOIN SUITE_SANITIZE "," suite_sanitizers)
add_compile_options(-fsanitize=${suite_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${suite_sanitizers})
message(STATUS "Sanitizers: ${suite_sanitizers}")
