# The option tree built by document_options_dump against a golden tree written
# by hand, and every keyed option against the 'g' field table of the records
# model. Without the dump program only the golden file's own checks run.
set(options_golden_env PYTHONDONTWRITEBYTECODE=1
    PYTHONPATH=${CMAKE_CURRENT_LIST_DIR}/archive)
if(TARGET document_options_dump)
  list(APPEND options_golden_env OPTIONS_DUMP=$<TARGET_FILE:document_options_dump>)
endif()
lintaro_add_script_test(document_options_golden
  COMMAND ${CMAKE_COMMAND} -E env ${options_golden_env}
          python3 -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR}/options_golden -v)
