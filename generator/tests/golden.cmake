# Writer and image bar output against golden files written by hand, with node
# and php syntax checks of the generated code. Each suite needs its tool.
set(golden_dir ${CMAKE_CURRENT_LIST_DIR}/golden)
if(TARGET generator_writers_tool)
  lintaro_add_script_test(generator_writers_golden
    COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
            WRITERS_TOOL=$<TARGET_FILE:generator_writers_tool>
            python3 -m unittest discover -s ${golden_dir} -p "test_writers_golden.py" -v)
endif()
if(TARGET generator_imagebar_tool)
  lintaro_add_script_test(generator_imagebar_golden
    COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
            IMAGEBAR_TOOL=$<TARGET_FILE:generator_imagebar_tool>
            python3 -m unittest discover -s ${golden_dir} -p "test_imagebar_golden.py" -v)
endif()
