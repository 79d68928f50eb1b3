# fuzz/Targets.cmake
#
# Adds the libFuzzer targets to a clang build of the tree: one for each fuzz/*Fuzz.cpp, all
# built by the target fuzz_targets. It is not part of the normal build: fuzz/run.sh passes it
# as CMAKE_PROJECT_INCLUDE to a build folder of its own.
include_guard(GLOBAL)

function(nocterra_add_fuzz_targets)
  # Coverage for the code under test only: the rest of the tree is built with the sanitizers
  # alone (clang 14 fails on some files given coverage and UBSan together).
  file(GLOB widgets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/widgets/*.cpp")
  set_source_files_properties(${widgets} "${CMAKE_SOURCE_DIR}/core/KelvaneColorTools.cpp"
    TARGET_DIRECTORY nocterra_widgets PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  # The Unicode rules the record reader trims its fields by.
  set_source_files_properties("${CMAKE_SOURCE_DIR}/engine/text/Utf16.cpp"
    TARGET_DIRECTORY engine_text PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/*Fuzz.cpp")
  add_custom_target(fuzz_targets)
  foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME_WE)
    add_executable(${name} "${source}")
    target_link_libraries(${name} PRIVATE nocterra_system)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fuzz_targets ${name})
  endforeach()
endfunction()

# The system library is defined further down the top-level list file: add the targets
# once it has been read.
cmake_language(DEFER CALL nocterra_add_fuzz_targets)
