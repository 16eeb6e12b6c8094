# The include lines point down the layers only; the check proves itself on
# planted upward includes first.
lintaro_add_script_test(layer_includes
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/check_layers.py --self-test ${CMAKE_SOURCE_DIR}
  LABELS unit)

# The README's layout table names every folder and only folders that exist.
lintaro_add_script_test(readme_layout
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/check_readme_layout.py --self-test ${CMAKE_SOURCE_DIR}
  LABELS unit)
