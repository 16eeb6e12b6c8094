# The code a start runs is laid out side by side (not in sanitizer builds,
# whose link leaves the order to the linker).
if(NOT LINTARO_SANITIZE)
  lintaro_add_script_test(editor_function_order
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/function_order_test.py $<TARGET_FILE:Orvanex>
            ${CMAKE_SOURCE_DIR}/editor/function-order.txt)
endif()
