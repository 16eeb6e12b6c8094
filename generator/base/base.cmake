# generator_base: the part of the generator that the menu document builds on, below
# every document library: paths, folders, temporary files, text files, quiet mode,
# message boxes and the message pump, wildcards, links and string lists; the
# generation log; the writers' menu tree and its entries; the bitmap-scheme readers.
# It includes nothing from document/ nor from the rest of generator/.
file(GLOB base_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(generator_base STATIC ${base_sources})
target_include_directories(generator_base PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_base PUBLIC foundation platform_win32 platform_base)
target_link_libraries(generator INTERFACE generator_base)

file(GLOB base_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/utils_*_test.cpp)
lintaro_add_test(generator_base_test SOURCES ${base_tests} LIBS generator_base)
target_compile_definitions(generator_base_test PRIVATE
  LINTARO_UTILS_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/tests/fixtures")

add_executable(utils_quiet_probe ${CMAKE_CURRENT_LIST_DIR}/tests/utils_quiet_probe.cpp)
target_link_libraries(utils_quiet_probe PRIVATE generator_base)
add_dependencies(generator_base_test utils_quiet_probe)
target_compile_definitions(generator_base_test PRIVATE
  LINTARO_QUIET_PROBE="$<TARGET_FILE:utils_quiet_probe>")
