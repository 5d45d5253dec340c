# Every AUTOMOC target of the directory and the ones below it runs moc through
# moc_project_headers.sh (see there why).
get_target_property(TV_REAL_MOC Qt6::moc IMPORTED_LOCATION)
if(NOT TV_REAL_MOC)
  get_target_property(TV_REAL_MOC Qt6::moc LOCATION)
endif()
set(TV_MOC_WRAPPER ${CMAKE_BINARY_DIR}/moc_project_headers.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_project_headers.sh.in ${TV_MOC_WRAPPER} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(talvoro_moc_all dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${TV_MOC_WRAPPER})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    talvoro_moc_all(${d})
  endforeach()
endfunction()
