# The skin browser on a database of skins with snapshots, with the shipped page and styles.
lintaro_add_test(editor_skin_browser_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/skin_browser/skin_browser_test.cpp
                 LIBS editor_skin_browser document_record_dump)
target_compile_definitions(editor_skin_browser_test PRIVATE
  LINTARO_PROGRAM_DIR="${LINTARO_BIN_DIR}"
  LINTARO_SKIN_BROWSER_PNG_DIR="${CMAKE_BINARY_DIR}/skin-browser-png")
