# Unit tests of the editor's engine side. Their folder is a program folder, so
# previews find the run-time scripts and stock images.
file(GLOB editor_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
lintaro_add_test(editor_test SOURCES ${editor_unit_tests} LIBS editor_core document_record_dump)
# The program's file is read for the resources stamped into it.
target_compile_definitions(editor_test PRIVATE LINTARO_EDITOR_PROGRAM="$<TARGET_FILE:Orvanex>")
add_dependencies(editor_test Orvanex)
lintaro_test_program_folder(editor_test ${CMAKE_BINARY_DIR}/tests/editor-test SHIPPED_DATA WITH_PAGES)
