# The icon set image resources take their pictures from (PICTURES lists): the 16-pixel PNG
# icons of the Debian package famfamfam-silk (scripts/install-deps.sh installs it).
find_path(WIN_ICON_SET accept.png PATHS /usr/share/icons/silk/16x16 NO_DEFAULT_PATH)
if(NOT WIN_ICON_SET)
  message(FATAL_ERROR "The icon set is missing: install the package famfamfam-silk (scripts/install-deps.sh)")
endif()

# win_add_resources(target script.wrc [script.wrc ...])
# Compiles resource scripts into C++ tables linked into the target's module. For a static
# library the tables are compiled once and their object goes to every module that links it
# (as an interface source), since an archive member that nothing references would be
# dropped with its registration. The compiler names the files it read (picture lists,
# pictures, image files) in a dependency file, so a changed picture compiles again.
function(win_add_resources target)
  get_target_property(type ${target} TYPE)
  foreach(script IN LISTS ARGN)
    get_filename_component(script_path ${script} ABSOLUTE)
    get_filename_component(script_name ${script} NAME_WE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND wrc ${script_path} ${output} --icons ${WIN_ICON_SET} --depfile ${output}.d
      DEPENDS wrc ${script_path}
      DEPFILE ${output}.d
      COMMENT "Compiling resources ${script}"
      VERBATIM)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
      set(tables ${target}_${script_name}_resources)
      add_library(${tables} OBJECT ${output})
      target_link_libraries(${tables} PRIVATE win)
      target_sources(${target} INTERFACE $<TARGET_OBJECTS:${tables}>)
      add_dependencies(${target} ${tables})
    else()
      target_sources(${target} PRIVATE ${output})
    endif()
  endforeach()
endfunction()
