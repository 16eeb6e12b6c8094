# The container, project and scheme files are part of document_project (the
# members of CMenuProject); this fragment adds their tools and tests.
# The text form of a whole project, for the file tool and the tests.
add_library(document_project_text STATIC ${CMAKE_CURRENT_LIST_DIR}/tools/ProjectText.cpp)
target_link_libraries(document_project_text PUBLIC document_project document_record_dump)

# Containers, project files and scheme files from the command line; the script
# tests drive it (document/tests/FILE_TOOL.md).
add_executable(document_file_tool ${CMAKE_CURRENT_LIST_DIR}/tools/document_file_tool.cpp)
target_link_libraries(document_file_tool PRIVATE document_project_text)
# The tool draws nothing: the drawing, text and locale libraries the document
# layers link are mapped on their first call only, as in the program's batch runs.
lintaro_lazy_link(document_file_tool LIBRARIES cairo pangocairo-1.0 pango-1.0 gobject-2.0 glib-2.0 fontconfig
                  harfbuzz icui18n icuuc)

file(GLOB formats_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/formats_*_test.cpp)
if(formats_tests)
  lintaro_add_test(document_formats_test SOURCES ${formats_tests} LIBS document_project_text)
endif()
