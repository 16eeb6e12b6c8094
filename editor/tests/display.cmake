# The editor on a private Xvfb (label "display", out of the sanitizer pass).
lintaro_add_script_test(editor_on_display
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/display_test.py $<TARGET_FILE:Orvanex>
          ${CMAKE_SOURCE_DIR}/platform/win32/gtk/tests ${CMAKE_BINARY_DIR}/display-png
  LABELS display)
set_tests_properties(editor_on_display PROPERTIES TIMEOUT 60)

# The round trip a host extension starts: a job file and a project, Done, Cancel,
# the window manager's close request and a damaged project.
lintaro_add_script_test(editor_host_run_on_display
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/host_run_display_test.py $<TARGET_FILE:Orvanex>
          ${CMAKE_SOURCE_DIR}/platform/win32/gtk/tests ${CMAKE_SOURCE_DIR}/data/example/example.lzp
          ${CMAKE_BINARY_DIR}/display-png
  LABELS display)
set_tests_properties(editor_host_run_on_display PROPERTIES TIMEOUT 120)

# The live preview on a private Xvfb with real Chromium: the menu painted into
# the preview and its pop-up opened by the pointer.
lintaro_add_script_test(editor_preview_on_display
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/preview_display_test.py $<TARGET_FILE:Orvanex>
          ${CMAKE_SOURCE_DIR}/platform/win32/gtk/tests ${CMAKE_SOURCE_DIR}/data/example/example.lzp
          ${CMAKE_BINARY_DIR}/display-png
  LABELS display)
set_tests_properties(editor_preview_on_display PROPERTIES TIMEOUT 90)
