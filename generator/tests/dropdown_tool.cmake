# The drop-down menu commands of the writers tool.
target_sources(generator_writers_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_dropdown.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_dropdown)

# The tool's drop-down output parses and lands where the page expects it.
lintaro_add_script_test(generator_dropdown_tool
  COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
          WRITERS_TOOL=$<TARGET_FILE:generator_writers_tool>
          FIXTURE_SKIN=${CMAKE_CURRENT_LIST_DIR}/fixture-skin
          python3 -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR} -p "dropdown_tool_check.py" -v)
