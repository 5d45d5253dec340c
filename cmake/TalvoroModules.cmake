# The application's modules. A module is a folder of app/ with its declared dependencies; the
# same list links its targets and tells the include check (tools/check_module_includes.py) which
# other modules' headers it may include, so the two cannot drift apart. All modules share the
# app/ include root, which is why the check, not the compiler, refuses a wrong include.
set(TV_MODULE_CHECKER ${PROJECT_SOURCE_DIR}/tools/check_module_includes.py)
set(TV_MODULE_MANIFEST ${CMAKE_BINARY_DIR}/modules.json)

# tv_declare_module(<name> LOGIC <target> [WIDGETS <target>] DIRS <dir>... [FILES <file>...]
#                   [DEPENDS <module>...])
# Records a module whose targets already exist. Dirs and files are relative to app/; a file
# under a dir that another module declares more precisely belongs to that module.
function(tv_declare_module name)
  cmake_parse_arguments(M "" "LOGIC;WIDGETS" "DIRS;FILES;DEPENDS" ${ARGN})
  foreach(dep ${M_DEPENDS})
    get_property(known GLOBAL PROPERTY TV_MODULES)
    if(NOT dep IN_LIST known)
      message(FATAL_ERROR "module ${name} depends on ${dep}, which is not declared before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TV_MODULES ${name})
  set_property(GLOBAL PROPERTY TV_MODULE_${name}_LOGIC "${M_LOGIC}")
  set_property(GLOBAL PROPERTY TV_MODULE_${name}_WIDGETS "${M_WIDGETS}")
  set_property(GLOBAL PROPERTY TV_MODULE_${name}_DIRS "${M_DIRS}")
  set_property(GLOBAL PROPERTY TV_MODULE_${name}_FILES "${M_FILES}")
  set_property(GLOBAL PROPERTY TV_MODULE_${name}_DEPENDS "${M_DEPENDS}")
endfunction()

# The logic (or, with WIDGETS, the widget) targets of the given modules; a module without a
# widget target answers its logic target.
function(tv_module_targets out layer)
  set(targets)
  foreach(dep ${ARGN})
    get_property(logic GLOBAL PROPERTY TV_MODULE_${dep}_LOGIC)
    get_property(widgets GLOBAL PROPERTY TV_MODULE_${dep}_WIDGETS)
    if(layer STREQUAL "WIDGETS" AND widgets)
      list(APPEND targets ${widgets})
    else()
      list(APPEND targets ${logic})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# tv_reserve_dirs(<dir>...)
# Dirs inside a feature folder that a later module declares, such as a feature's screens when
# they need modules declared after the feature's own logic. Called before any module, so the
# enclosing module leaves them out although their module does not exist yet.
function(tv_reserve_dirs)
  set_property(GLOBAL APPEND PROPERTY TV_RESERVED_DIRS ${ARGN})
endfunction()

# The sources under a module's dirs, less those under dirs that other modules declared (earlier
# ones, or reserved for later ones).
function(tv_module_sources out)
  get_property(modules GLOBAL PROPERTY TV_MODULES)
  get_property(reserved GLOBAL PROPERTY TV_RESERVED_DIRS)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${TV_APP_DIR}/${dir}/*.cpp ${TV_APP_DIR}/${dir}/*.h)
    set(other_dirs ${reserved})
    foreach(other ${modules})
      get_property(declared GLOBAL PROPERTY TV_MODULE_${other}_DIRS)
      list(APPEND other_dirs ${declared})
    endforeach()
    foreach(other_dir ${other_dirs})
      string(FIND "${other_dir}/" "${dir}/" at)
      if(at EQUAL 0 AND NOT other_dir STREQUAL dir)
        list(FILTER found EXCLUDE REGEX "^${TV_APP_DIR}/${other_dir}/")
      endif()
    endforeach()
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# tv_module(<name> TARGET <target> DIRS <dir>... [DEPENDS <module>...])
# Makes the module's object libraries: <target> for models, data, services and state (no
# widgets) and <target>_widgets for its screens and widgets, each linking the same layer of the
# modules it depends on. The modules share one precompiled header per layer, so splitting the
# code into modules compiles the headers no more often.
function(tv_module name)
  cmake_parse_arguments(M "" "TARGET" "DIRS;DEPENDS" ${ARGN})
  tv_module_sources(files ${M_DIRS})
  set(widget_files ${files})
  list(FILTER widget_files INCLUDE REGEX "/(screens|widgets)/")
  set(logic_files ${files})
  list(FILTER logic_files EXCLUDE REGEX "/(screens|widgets)/")

  # A module of screens only has no logic target; its widgets link its dependencies' logic.
  tv_module_targets(logic_deps LOGIC ${M_DEPENDS})
  set(logic_target)
  set(widget_base tv_logic_base ${logic_deps})
  if(logic_files)
    set(logic_target ${M_TARGET})
    add_library(${logic_target} OBJECT ${logic_files})
    target_link_libraries(${logic_target} PUBLIC tv_logic_base ${logic_deps})
    tv_layer_pch(${logic_target} LOGIC)
    set(widget_base ${logic_target})
  endif()

  set(widgets_target)
  if(widget_files)
    set(widgets_target ${M_TARGET}_widgets)
    tv_module_targets(widget_deps WIDGETS ${M_DEPENDS})
    add_library(${widgets_target} OBJECT ${widget_files})
    target_link_libraries(${widgets_target} PUBLIC ${widget_base} tv_widgets_base ${widget_deps})
    tv_layer_pch(${widgets_target} WIDGETS)
  endif()
  tv_declare_module(${name} LOGIC "${logic_target}" WIDGETS "${widgets_target}" DIRS ${M_DIRS} DEPENDS ${M_DEPENDS})
endfunction()

# The precompiled headers of a layer (LOGIC or WIDGETS): made once, by the first target that
# asks; the others reuse them, which works because every target of a layer compiles with the
# same flags and definitions (tv_logic_base, tv_widgets_base).
function(tv_layer_pch target layer)
  # A precompiled header made with other optimisation flags than its user's can crash g++ (an
  # internal error in its IPA passes), so every user of the widgets' header takes their flags.
  if(layer STREQUAL "WIDGETS")
    separate_arguments(widget_flags UNIX_COMMAND "${TALVORO_WIDGETS_CXX_FLAGS}")
    target_compile_options(${target} PRIVATE ${widget_flags})
  endif()
  get_property(host GLOBAL PROPERTY TV_${layer}_PCH_HOST)
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  elseif(layer STREQUAL "WIDGETS")
    talvoro_widgets_pch(${target})
  else()
    talvoro_app_pch(${target})
  endif()
  if(NOT host)
    set_property(GLOBAL PROPERTY TV_${layer}_PCH_HOST ${target})
  endif()
endfunction()

# Writes the manifest of every declared module and makes each module's targets wait for the
# check of its includes; a refused include stops the build before the module compiles.
function(tv_check_module_includes)
  get_property(modules GLOBAL PROPERTY TV_MODULES)
  set(entries)
  foreach(name ${modules})
    foreach(part DIRS FILES DEPENDS)
      get_property(values GLOBAL PROPERTY TV_MODULE_${name}_${part})
      set(quoted)
      foreach(v ${values})
        list(APPEND quoted "\"${v}\"")
      endforeach()
      list(JOIN quoted ", " json_${part})
    endforeach()
    list(APPEND entries
      "    \"${name}\": {\"dirs\": [${json_DIRS}], \"files\": [${json_FILES}], \"deps\": [${json_DEPENDS}]}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(GENERATE OUTPUT ${TV_MODULE_MANIFEST}
    CONTENT "{\n  \"root\": \"${TV_APP_DIR}\",\n  \"modules\": {\n${body}\n  }\n}\n")

  foreach(name ${modules})
    get_property(dirs GLOBAL PROPERTY TV_MODULE_${name}_DIRS)
    get_property(listed GLOBAL PROPERTY TV_MODULE_${name}_FILES)
    tv_module_sources(files ${dirs})
    list(TRANSFORM listed PREPEND ${TV_APP_DIR}/)
    set(stamp ${CMAKE_BINARY_DIR}/module_checks/${name}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/module_checks
      COMMAND Python3::Interpreter ${TV_MODULE_CHECKER} --manifest ${TV_MODULE_MANIFEST} --module ${name} --stamp ${stamp}
      DEPENDS ${TV_MODULE_CHECKER} ${TV_MODULE_MANIFEST} ${files} ${listed}
      COMMENT "Checking the includes of module ${name}"
      VERBATIM)
    add_custom_target(tv_check_${name} DEPENDS ${stamp})
    get_property(logic GLOBAL PROPERTY TV_MODULE_${name}_LOGIC)
    get_property(widgets GLOBAL PROPERTY TV_MODULE_${name}_WIDGETS)
    foreach(target ${logic} ${widgets})
      add_dependencies(${target} tv_check_${name})
    endforeach()
  endforeach()
endfunction()
