# The skin grid: one page of skin snapshots in a page window.
add_library(skins_grid STATIC ${CMAKE_CURRENT_LIST_DIR}/SkinGrid.cpp)
target_include_directories(skins_grid PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skins_grid PUBLIC skins_records foundation_image platform_htmlayout_ctrl Boost::boost)
target_link_libraries(skins INTERFACE skins_grid)

lintaro_add_test(skins_grid_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/grid_test.cpp LIBS skins_grid)
target_compile_definitions(skins_grid_test PRIVATE
  LINTARO_PROGRAM_DIR="${LINTARO_BIN_DIR}"
  LINTARO_GRID_PNG_DIR="${CMAKE_BINARY_DIR}/skin-grid-png")
