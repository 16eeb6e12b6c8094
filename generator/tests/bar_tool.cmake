# The top-level bar and item template commands of the writers tool.
target_sources(generator_writers_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_bar.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_bar)

lintaro_add_script_test(generator_bar_tool_check
  COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
          WRITERS_TOOL=$<TARGET_FILE:generator_writers_tool>
          python3 ${CMAKE_CURRENT_LIST_DIR}/bar_tool_check.py -v)
