# The page a batch generation writes, opened in Chromium (label "browser").
lintaro_add_script_test(editor_generated_page
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/generated_page.test.js $<TARGET_FILE:document_file_tool>
  LABELS browser)

# The starter skins imported by the program, with their snapshots taken in
# Chromium (label "browser").
lintaro_add_script_test(editor_import
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/import_test.py $<TARGET_FILE:Orvanex>
          $<TARGET_FILE:document_file_tool> ${CMAKE_BINARY_DIR}/browser-screenshots
  LABELS browser)
set_tests_properties(editor_import PROPERTIES TIMEOUT 300)
