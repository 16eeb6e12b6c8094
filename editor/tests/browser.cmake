# The page a batch generation writes, opened in Chromium (label "browser").
lintaro_add_script_test(editor_generated_page
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/generated_page.test.js $<TARGET_FILE:document_file_tool>
  LABELS browser)
