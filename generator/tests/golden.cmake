# Menu writer output against golden files written by hand, with node and php
# syntax checks of the generated code. Needs the writers tool.
if(TARGET generator_writers_tool)
  lintaro_add_script_test(generator_writers_golden
    COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
            WRITERS_TOOL=$<TARGET_FILE:generator_writers_tool>
            python3 -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR}/golden -p "test_*.py" -v)
endif()
