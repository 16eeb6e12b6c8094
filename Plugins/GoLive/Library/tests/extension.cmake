# The extension's tests: its steps in process, and its commands through the test
# host with stand-in editors that generate with the real Orvanex.

# One stand-in without a version resource (it counts as 1.0) and three stamped ones.
set(standin_editors)
foreach(name golive_editor_none golive_editor_1 golive_editor_2a golive_editor_2b)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/standin_editor.cpp)
  target_link_libraries(${name} PRIVATE foundation_ini foundation_process)
  list(APPEND standin_editors ${name})
endforeach()
foreach(pair "golive_editor_1;1.0.0.0" "golive_editor_2a;2.0.0.0" "golive_editor_2b;2.0.0.0")
  list(GET pair 0 name)
  list(GET pair 1 version)
  lintaro_add_resources(${name} VERSION_INFO
    PRODUCT_NAME "Lintaro Test Editor" FILE_VERSION ${version} PRODUCT_VERSION ${version}
    COPYRIGHT "Copyright © 2026 The Lintaro authors")
endforeach()

lintaro_add_test(golive_extension_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/roundtrip_test.cpp
  LIBS golive_extension)
add_dependencies(golive_extension_test ${standin_editors})
target_compile_definitions(golive_extension_test PRIVATE
  EDITOR_NONE="$<TARGET_FILE:golive_editor_none>"
  EDITOR_1="$<TARGET_FILE:golive_editor_1>"
  EDITOR_2A="$<TARGET_FILE:golive_editor_2a>"
  EDITOR_2B="$<TARGET_FILE:golive_editor_2b>")

lintaro_add_test(golive_commands_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp
  LIBS foundation_process foundation_registry platform_gdi)
add_dependencies(golive_commands_test lintaro golive_host golive_editor_none Orvanex)
target_compile_definitions(golive_commands_test PRIVATE
  GOLIVE_HOST="$<TARGET_FILE:golive_host>"
  LINTARO_LIBRARY="$<TARGET_FILE:lintaro>"
  EDITOR_NONE="$<TARGET_FILE:golive_editor_none>"
  GOLIVE_PNG_DIR="${CMAKE_BINARY_DIR}/golive-png")

# New, Edit and Cancel through the test host with the real editor on a private
# Xvfb (label "display", out of the sanitizer pass).
lintaro_add_script_test(golive_host_run_on_display
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/host_display_test.py $<TARGET_FILE:golive_host> $<TARGET_FILE:lintaro>
          $<TARGET_FILE:Orvanex> $<TARGET_FILE:registry_set> ${CMAKE_SOURCE_DIR}/platform/win32/gtk/tests
          ${CMAKE_BINARY_DIR}/display-png
  LABELS display)
set_tests_properties(golive_host_run_on_display PROPERTIES TIMEOUT 180)
