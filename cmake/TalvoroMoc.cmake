# Every AUTOMOC target of the directory and the ones below it runs moc through
# moc_project_headers.sh (see there why).
get_target_property(TV_REAL_MOC Qt6::moc IMPORTED_LOCATION)
if(NOT TV_REAL_MOC)
  get_target_property(TV_REAL_MOC Qt6::moc LOCATION)
endif()
set(TV_MOC_WRAPPER ${CMAKE_BINARY_DIR}/moc_project_headers.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_project_headers.sh.in ${TV_MOC_WRAPPER} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(${CMAKE_CURRENT_LIST_DIR}/TalvoroTargets.cmake)

function(talvoro_moc_all dir)
  talvoro_targets_below(targets ${dir})
  foreach(t ${targets})
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${TV_MOC_WRAPPER})
    endif()
  endforeach()
endfunction()
