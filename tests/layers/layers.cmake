# The include lines point down the layers only; the check proves itself on
# planted upward includes first.
lintaro_add_script_test(layer_includes
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/check_layers.py --self-test ${CMAKE_SOURCE_DIR}
  LABELS unit)
