# tests/engine/render/ThreadSanitizer.cmake
#
# Adds nocterra_tsan_tests to a build of the tree made with -fsanitize=thread: the tests of the
# renderer, its worker threads and picture decoding, built on the engine alone, so that the
# sanitized build compiles only what they need. Their tests are named tsan.* and carry the
# label tsan. It is not part of the normal build: the tsan preset (CMakePresets.json) passes
# it as CMAKE_PROJECT_INCLUDE.
include_guard(GLOBAL)

function(nocterra_add_tsan_tests)
  set(tests "${CMAKE_SOURCE_DIR}/tests")
  file(GLOB sources CONFIGURE_DEPENDS
    "${tests}/engine/render/*Tests.cpp"
    "${tests}/engine/resources/*Tests.cpp")
  add_executable(nocterra_tsan_tests ${sources} "${tests}/support/TestEngine.cpp")
  target_include_directories(nocterra_tsan_tests PRIVATE "${tests}")
  target_link_libraries(nocterra_tsan_tests PRIVATE engine GTest::gtest GTest::gtest_main)
  target_compile_definitions(nocterra_tsan_tests PRIVATE NOCTERRA_ASSET_DIR="${NOCTERRA_ASSET_DIR}")
  gtest_discover_tests(nocterra_tsan_tests TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS tsan)
endfunction()

# The engine and the test framework are defined further down the top-level list file: add the
# target once it has been read.
cmake_language(DEFER CALL nocterra_add_tsan_tests)
