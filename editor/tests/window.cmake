# The editor's windows on the headless window layer; pictures go to build/editor-png.
file(GLOB editor_window_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/window/*_test.cpp)
lintaro_add_test(editor_window_test SOURCES ${editor_window_tests} LIBS editor_core)
target_compile_definitions(editor_window_test PRIVATE LINTARO_EDITOR_PNG_DIR="${CMAKE_BINARY_DIR}/editor-png"
                           LINTARO_SHIPPED_GRAPHICS="${CMAKE_SOURCE_DIR}/data/graphics")
