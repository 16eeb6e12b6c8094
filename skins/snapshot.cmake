# Skin snapshots: the taker factory and the taker that renders a scheme's
# sample menu with the generator's preview in the thread's browser.
add_library(skins_snapshot STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SchemeSnapshotTaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrowserSnapshotTaker.cpp)
target_include_directories(skins_snapshot PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skins_snapshot PUBLIC skins_records document_facade generator_output foundation_image
                      foundation_browser platform_browser platform_win32 Boost::boost)
target_link_libraries(skins INTERFACE skins_snapshot)

lintaro_add_test(skins_snapshot_page_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/snapshot_page_test.cpp
  LIBS skins_snapshot)

file(GLOB skins_snapshot_browser_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/snapshot_browser_*_test.cpp)
lintaro_add_test(skins_snapshot_test
  SOURCES ${skins_snapshot_browser_tests}
  LIBS skins_snapshot
  LABELS browser)
# Its folder is a program folder: the run-time scripts, stock images and the
# optimiser that previews need.
set(snapshot_test_dir ${CMAKE_BINARY_DIR}/tests/snapshot-test)
lintaro_test_program_folder(skins_snapshot_test ${snapshot_test_dir} SHIPPED_DATA WITH_OPTIMISER)
target_compile_definitions(skins_snapshot_test PRIVATE
  LINTARO_STARTER_SKINS="${LINTARO_BIN_DIR}/skins"
  LINTARO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/browser-screenshots")

# The snapshot benchmark (not a test), in the same program folder:
#   build/tests/snapshot-test/snapshot_bench build/bin/skins build/bin/Orvanex
add_executable(snapshot_bench ${CMAKE_CURRENT_LIST_DIR}/bench/snapshot_bench.cpp)
target_link_libraries(snapshot_bench PRIVATE skins_snapshot platform_process)
set_target_properties(snapshot_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${snapshot_test_dir})
add_dependencies(snapshot_bench skins_snapshot_test)
