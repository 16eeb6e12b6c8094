# The skin update window and the skin browser of the running editor on a
# private Xvfb, with real Chromium for the snapshots (label "display").
lintaro_add_script_test(editor_skin_windows_on_display
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/skin_windows_display_test.py $<TARGET_FILE:Orvanex>
          $<TARGET_FILE:document_file_tool> ${CMAKE_SOURCE_DIR}/platform/win32/gtk/tests
          ${CMAKE_SOURCE_DIR}/data/example/example.lzp ${CMAKE_BINARY_DIR}/display-png
  LABELS display)
set_tests_properties(editor_skin_windows_on_display PROPERTIES TIMEOUT 180)
