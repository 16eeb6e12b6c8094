# The skin update window over a skin database on disk, with the shipped page.
lintaro_add_test(editor_skin_update_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/skin_update/skin_update_test.cpp
                 LIBS editor_skin_update)
target_compile_definitions(editor_skin_update_test PRIVATE
  LINTARO_PROGRAM_DIR="${LINTARO_BIN_DIR}"
  LINTARO_SKIN_UPDATE_PNG_DIR="${CMAKE_BINARY_DIR}/skin-update-png")
