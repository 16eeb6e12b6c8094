# The example project that scripts/run.sh generates (data/example/example.lzp)
# and the tool that writes it. The tool stays in the build tree; the test keeps
# the committed file equal to its output.
add_library(document_example STATIC ${CMAKE_CURRENT_LIST_DIR}/tools/ExampleProject.cpp)
target_link_libraries(document_example PUBLIC document_facade)

add_executable(make_example_project ${CMAKE_CURRENT_LIST_DIR}/tools/make_example_project.cpp)
target_link_libraries(make_example_project PRIVATE document_example)

lintaro_add_test(document_example_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/example_project_test.cpp
  LIBS document_example document_project_text)
