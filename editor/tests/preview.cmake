# The live preview in real Chromium (label "browser"); one browser for the program.
lintaro_add_test(editor_preview_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview/preview_browser_test.cpp
                 LIBS editor_core document_record_dump LABELS browser)
target_compile_definitions(editor_preview_test PRIVATE LINTARO_PREVIEW_PNG_DIR="${CMAKE_BINARY_DIR}/preview-png")
lintaro_test_program_folder(editor_preview_test ${CMAKE_BINARY_DIR}/tests/editor-preview-test SHIPPED_DATA WITH_PAGES)
