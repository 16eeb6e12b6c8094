# Generated menus against golden files written by hand, one case per file
# under golden-output/cases; a case whose command the tool lacks fails.
if(TARGET generator_writers_tool)
  lintaro_add_script_test(generator_golden_output
    COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
            WRITERS_TOOL=$<TARGET_FILE:generator_writers_tool>
            python3 ${CMAKE_CURRENT_LIST_DIR}/golden-output/run_golden_output.py)
endif()
