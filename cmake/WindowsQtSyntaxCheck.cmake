# The Windows sources that need Qt (the engine layer of the runner, the Windows plugins and the
# desktop plugins they share with Linux) cannot be linked here: there is no Qt for Windows on this
# machine. MinGW-w64 compiles them syntax-only against this machine's Qt headers, so the build
# still proves they compile for Windows. One translation unit, so the headers are parsed once.
find_program(TV_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT TV_MINGW_CXX)
  message(STATUS "x86_64-w64-mingw32-g++-posix not found: the Windows Qt sources are not checked")
  return()
endif()

set(tv_wqc_dir ${CMAKE_BINARY_DIR}/windows_qt_check)
set(tv_wqc_sources ${CMAKE_SOURCE_DIR}/runner/windows/qt_engine_embedding.cpp)
file(GLOB tv_wqc_platform CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/core/platform/windows/*.cpp ${CMAKE_SOURCE_DIR}/app/core/platform/desktop/*.cpp)
list(APPEND tv_wqc_sources ${tv_wqc_platform})
file(GLOB tv_wqc_headers CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/runner/windows/*.h ${CMAKE_SOURCE_DIR}/runner/common/*.h
  ${CMAKE_SOURCE_DIR}/app/core/platform/*.h ${CMAKE_SOURCE_DIR}/app/core/platform/windows/*.h
  ${CMAKE_SOURCE_DIR}/app/core/platform/desktop/*.h)

# Include dirs of the Linux packages' targets, less /usr/include itself: its glibc headers would
# shadow MinGW's own. QtKeychain is included as <qt6keychain/keychain.h>, so it gets a folder of
# its own that holds only that one.
set(tv_wqc_includes ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app ${tv_wqc_dir}/include)
foreach(target Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::PrintSupport Qt6::Pdf QCoro6::Core QCoro6::Coro)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${dirs})
    get_filename_component(dir ${dir} ABSOLUTE)
    if(NOT dir STREQUAL "/usr/include" AND NOT dir IN_LIST tv_wqc_includes)
      list(APPEND tv_wqc_includes ${dir})
    endif()
  endforeach()
endforeach()
get_target_property(tv_wqc_keychain qt6keychain INTERFACE_INCLUDE_DIRECTORIES)
find_path(tv_wqc_keychain_dir qt6keychain/keychain.h HINTS ${tv_wqc_keychain} NO_DEFAULT_PATH)
file(MAKE_DIRECTORY ${tv_wqc_dir}/include)
file(CREATE_LINK ${tv_wqc_keychain_dir}/qt6keychain ${tv_wqc_dir}/include/qt6keychain SYMBOLIC)

# The sources include their moc output by name; moc runs here on the headers that need it.
set(tv_wqc_moc_outputs)
foreach(header ${tv_wqc_headers})
  file(STRINGS ${header} has_object REGEX "Q_OBJECT")
  get_filename_component(base ${header} NAME_WE)
  get_filename_component(folder ${header} DIRECTORY)
  if(has_object AND "${folder}/${base}.cpp" IN_LIST tv_wqc_sources)
    set(out ${tv_wqc_dir}/include/moc_${base}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${TV_REAL_MOC} -I${CMAKE_SOURCE_DIR}/app ${header} -o ${out}
      DEPENDS ${header} VERBATIM)
    list(APPEND tv_wqc_moc_outputs ${out})
  endif()
endforeach()

set(tv_wqc_unit_text "// Generated: the Windows Qt sources as one unit for the syntax check.\n")
foreach(source ${tv_wqc_sources})
  string(APPEND tv_wqc_unit_text "#include \"${source}\"\n")
endforeach()
file(GENERATE OUTPUT ${tv_wqc_dir}/windows_qt_sources.cpp CONTENT "${tv_wqc_unit_text}")

list(TRANSFORM tv_wqc_includes PREPEND -I OUTPUT_VARIABLE tv_wqc_include_flags)
set(tv_wqc_stamp ${tv_wqc_dir}/windows_qt_sources.stamp)
add_custom_command(OUTPUT ${tv_wqc_stamp}
  COMMAND ${TV_MINGW_CXX} -std=c++20 -fcoroutines -fsyntax-only -Wno-attributes
    -DUNICODE -D_UNICODE -DNOMINMAX -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00
    ${tv_wqc_include_flags} ${tv_wqc_dir}/windows_qt_sources.cpp
  COMMAND ${CMAKE_COMMAND} -E touch ${tv_wqc_stamp}
  DEPENDS ${tv_wqc_sources} ${tv_wqc_headers} ${tv_wqc_moc_outputs} ${tv_wqc_dir}/windows_qt_sources.cpp
  COMMENT "Checking that the Windows Qt sources compile (MinGW-w64, syntax only)"
  VERBATIM)
add_custom_target(windows_qt_syntax_check ALL DEPENDS ${tv_wqc_stamp})
if(TARGET tv_check_platform_windows)
  add_dependencies(windows_qt_syntax_check tv_check_platform_windows)
endif()
