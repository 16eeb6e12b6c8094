# The tree menu commands of the writers tool.
target_sources(generator_writers_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_treemenu.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_treemenu)

# The writer's trees with the real run-time script in Chromium.
lintaro_add_script_test(generator_treemenu_browser
  COMMAND node --test-reporter=spec ${CMAKE_CURRENT_LIST_DIR}/treemenu_browser.test.js
          $<TARGET_FILE:generator_writers_tool>
  LABELS browser)
