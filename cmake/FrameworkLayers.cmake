# The framework's libraries in layer order, lowest first, and the check that they link one
# way only: a framework library may name in its link list only framework libraries below
# it (the platform's libraries sit below them all). An upper library that a lower one must
# call installs itself into a slot of the lower one instead of being linked by it.
set(FRAMEWORK_LAYERS krvcore krvrichtext krvdesign krvdesigndialogs krvobjectcode krvlanguage krvrender krvcompare)

# Fails the configuration when a framework library links one at or above its own layer,
# directly or through its interface; run once every framework folder has been added.
function(framework_check_layers)
  foreach(library IN LISTS FRAMEWORK_LAYERS)
    if(NOT TARGET ${library})
      continue()
    endif()
    list(FIND FRAMEWORK_LAYERS ${library} own)
    get_target_property(direct ${library} LINK_LIBRARIES)
    get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
    foreach(linked IN LISTS direct interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" linked "${linked}")
      list(FIND FRAMEWORK_LAYERS "${linked}" layer)
      if(layer GREATER_EQUAL own)
        message(FATAL_ERROR "${library} links ${linked}, which is not below it in the framework's layers "
                            "(${FRAMEWORK_LAYERS}); let ${linked} install itself into a slot of ${library} instead")
      endif()
    endforeach()
  endforeach()
endfunction()
