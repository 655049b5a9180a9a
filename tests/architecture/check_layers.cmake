# Reads every source file under SOURCE_DIR and fails when one includes a project header of a
# folder that its own folder's targets do not link (the list of each, LAYERS, is made from the
# links by tests/architecture/CMakeLists.txt), or when a file outside platform/ tests _WIN32 or
# __EMSCRIPTEN__ (or main.cpp any #if): what a library lacks is asked of the library's feature
# macros. A file of platform/NAME may use its own system's folder and platform/'s own headers,
# not another system's. No file under the folders of OTHER_DIRS may test a platform either.
cmake_minimum_required(VERSION 3.25)

include(${LAYERS})

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.hpp)
set(faults 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(layer STREQUAL "platform")
    string(REGEX MATCH "^platform/[^/]+" own "${source}")
    if(own STREQUAL source)  # platform/'s own header
      set(own "")
    endif()
    set(allowed ${allowed_platform} ${own})
  elseif(DEFINED allowed_${layer})
    set(allowed ${allowed_${layer}})
  else()
    message(SEND_ERROR "${source}: a folder the layers do not name")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()

  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(header MATCHES "^platform/[^/]+/")
      string(REGEX MATCH "^platform/[^/]+" used "${header}")
    else()
      string(REGEX MATCH "^[^/]+" used "${header}")
    endif()
    if(NOT used IN_LIST allowed)
      message(SEND_ERROR "${source} includes ${header}: ${layer} may not use ${used}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()

  if(NOT layer STREQUAL "platform")
    file(STRINGS ${SOURCE_DIR}/${source} platform_tests REGEX "_WIN32|__EMSCRIPTEN__")
    if(platform_tests)
      string(REGEX MATCH "_WIN32|__EMSCRIPTEN__" macro "${platform_tests}")
      message(SEND_ERROR "${source} tests ${macro}: platform code belongs under platform/")
      math(EXPR faults "${faults} + 1")
    endif()
  endif()
  if(source STREQUAL "main.cpp")
    file(STRINGS ${SOURCE_DIR}/${source} conditionals REGEX "^[ \t]*#[ \t]*if")
    if(conditionals)
      message(SEND_ERROR "main.cpp has conditional compilation: it is the same on every platform")
      math(EXPR faults "${faults} + 1")
    endif()
  endif()
endforeach()

# Other trees (tests, fuzz targets) keep no platform tests either: a system's code is a file of
# its own, chosen by the build.
string(REPLACE "|" ";" other_dirs "${OTHER_DIRS}")  # folders separated by |
foreach(dir IN LISTS other_dirs)
  file(GLOB_RECURSE others ${dir}/*.cpp ${dir}/*.hpp)
  foreach(other IN LISTS others)
    if(other MATCHES "/architecture/wrong_tree/")  # this check's own planted faults
      continue()
    endif()
    file(STRINGS ${other} platform_tests REGEX "_WIN32|__EMSCRIPTEN__")
    if(platform_tests)
      message(SEND_ERROR "${other} tests a platform: a system's code is a file of its own")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes against the layers in ${count} files")
endif()
message(STATUS "${count} files, every include along the layers")
