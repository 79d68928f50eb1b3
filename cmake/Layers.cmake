# layer_library(<target> <STATIC|OBJECT> FOLDERS <folder>... [LINKS <target>...])
#
# A library of the layered tree: the sources of its folders (with their subfolders), linked
# to the libraries below it. Its consumers reach its headers, by their paths from the source
# root ("engine/ui/Label.h", "core/KelvaneApp.h"), through a folder of its own in the build
# tree that shows only its folders. A source sees its own library's folders and those of the
# libraries it links, so an include that runs upward finds no file and fails the build.
# tools/layers/check.py checks the same graph between folders, within a library too.
function(layer_library target kind)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "FOLDERS;LINKS")
  set(view "${CMAKE_BINARY_DIR}/layers/${target}")
  set(sources "")
  foreach(folder IN LISTS LAYER_FOLDERS)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
    get_filename_component(parent "${view}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${view}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  add_library(${target} ${kind} ${sources})
  target_include_directories(${target} PUBLIC "${view}")
  if(LAYER_LINKS)
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
  endif()
endfunction()
