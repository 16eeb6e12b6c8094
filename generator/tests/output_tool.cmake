# The output creator's commands of the writers tool.
target_sources(generator_writers_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_output.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_output document_project)

# The same commands from a real program folder (the output test's: the
# run-time scripts, stock images and the optimiser), for the browser checks of
# generated pages.
add_executable(generator_output_tool ${CMAKE_CURRENT_LIST_DIR}/../tools/generator_writers_tool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tools/WritersCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_output.cpp)
target_link_libraries(generator_output_tool PRIVATE generator_writers generator_writers_input
                      generator_output document_project)
set_target_properties(generator_output_tool PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/output-test)
add_dependencies(generator_output_tool generator_output_test)
lintaro_add_script_test(generator_output_browser
  COMMAND ${CMAKE_COMMAND} -E env OUTPUT_TOOL=$<TARGET_FILE:generator_output_tool>
          node --test-reporter=spec ${CMAKE_CURRENT_LIST_DIR}/output_pages.test.js
  LABELS browser)
