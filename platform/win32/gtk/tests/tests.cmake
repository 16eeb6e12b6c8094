# The display demo and its test under a private Xvfb, driven by xdotool.
# Label "display": the sanitizer pass (label "unit") leaves them out.
add_executable(display_demo ${CMAKE_CURRENT_LIST_DIR}/display_demo.cpp)
target_link_libraries(display_demo PRIVATE platform_win32 Threads::Threads)
# The module is found beside the programs' folder through the run path.
set_target_properties(display_demo PROPERTIES BUILD_RPATH ${LINTARO_BIN_DIR})
add_dependencies(display_demo platform_win32_display)

lintaro_add_script_test(display_demo_under_xvfb
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/display_test.py $<TARGET_FILE:display_demo>
          ${CMAKE_BINARY_DIR}/display-png
  LABELS display)
set_tests_properties(display_demo_under_xvfb PROPERTIES TIMEOUT 60)
