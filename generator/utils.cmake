# Generator utilities: paths, folders, temporary files, text files, quiet mode,
# message boxes and the message pump, wildcards, links and string lists.
file(GLOB utils_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Utils*.cpp)
add_library(generator_utils STATIC ${utils_sources})
target_include_directories(generator_utils PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_utils PUBLIC foundation platform_win32)
target_link_libraries(generator INTERFACE generator_utils)

file(GLOB utils_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/utils_*_test.cpp)
lintaro_add_test(generator_utils_test SOURCES ${utils_tests} LIBS generator_utils)
target_compile_definitions(generator_utils_test PRIVATE
  LINTARO_UTILS_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/tests/fixtures")

add_executable(utils_quiet_probe ${CMAKE_CURRENT_LIST_DIR}/tests/utils_quiet_probe.cpp)
target_link_libraries(utils_quiet_probe PRIVATE generator_utils)
add_dependencies(generator_utils_test utils_quiet_probe)
target_compile_definitions(generator_utils_test PRIVATE
  LINTARO_QUIET_PROBE="$<TARGET_FILE:utils_quiet_probe>")
