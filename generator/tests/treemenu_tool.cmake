# The tree menu commands of the writers tool, and the stock images its
# program folder needs for the tree copies.
target_sources(generator_writers_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_treemenu.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_treemenu)
add_custom_command(TARGET generator_writers_tool POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory
          ${CMAKE_CURRENT_LIST_DIR}/writers-fixture/graphics ${writers_tool_dir}/graphics)

# The writer's trees with the real run-time script in Chromium.
lintaro_add_script_test(generator_treemenu_browser
  COMMAND node --test-reporter=spec ${CMAKE_CURRENT_LIST_DIR}/treemenu_browser.test.js
          $<TARGET_FILE:generator_writers_tool>
  LABELS browser)
