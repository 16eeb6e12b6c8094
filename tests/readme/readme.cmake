# The README's examples, run as a reader would type them.
lintaro_add_script_test(readme_examples
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/readme_examples_test.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(readme_examples PROPERTIES TIMEOUT 600)
