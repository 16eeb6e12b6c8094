# The program run with a table of command lines, each in scratch folders.
lintaro_add_script_test(editor_command_line
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/command_line_test.py $<TARGET_FILE:Orvanex>
          $<TARGET_FILE:document_file_tool>)

# The generation benchmark, small: CI only checks that it runs.
lintaro_add_script_test(editor_generate_bench_smoke
  COMMAND python3 ${CMAKE_SOURCE_DIR}/editor/bench/generate_bench.py $<TARGET_FILE:Orvanex>
          $<TARGET_FILE:document_file_tool> --smoke)

# Two hundred batch runs at once on one new skin database.
lintaro_add_script_test(editor_parallel_runs
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/parallel_runs_test.py $<TARGET_FILE:Orvanex> 200)

# Batch runs killed at every write, out of file space, racing and fed devices.
lintaro_add_script_test(editor_hostile_runs
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/hostile_runs_test.py $<TARGET_FILE:Orvanex>
          $<TARGET_FILE:document_file_tool>)
