# The pager's tests: a program of their own over the pager and the page engine,
# reading the style sheet and button faces from the program folder.
lintaro_add_test(editor_pager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/pager/pager_test.cpp LIBS editor_pager)
target_compile_definitions(editor_pager_test PRIVATE
  LINTARO_PROGRAM_DIR="${LINTARO_BIN_DIR}"
  LINTARO_PAGE_FIXTURES="${CMAKE_SOURCE_DIR}/platform/htmlayout/tests/fixtures/pages"
  LINTARO_PAGER_PNG_DIR="${CMAKE_BINARY_DIR}/pager-png")
