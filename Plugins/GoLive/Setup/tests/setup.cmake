# The installer's tests: in process on fixture registries and folders, and the
# program itself. Every case looks at the running programs, and some start a
# "GoLive.exe": one at a time.
lintaro_add_test(setup_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/setup_program_test.cpp
  LIBS setup_core foundation_version
  RESOURCE_LOCK golive_programs)
add_dependencies(setup_test setup setup_sources)
target_compile_definitions(setup_test PRIVATE LINTARO_SETUP="$<TARGET_FILE:setup>"
                                              LINTARO_LIBRARY="$<TARGET_FILE:lintaro>")

# setup's boxes on a private Xvfb, answered with xdotool (label "display"). It
# starts a "GoLive.exe" too.
lintaro_add_script_test(setup_on_display
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/setup_display_test.py $<TARGET_FILE:setup> $<TARGET_FILE:registry_set>
          ${CMAKE_SOURCE_DIR}/platform/win32/gtk/tests ${CMAKE_BINARY_DIR}/display-png
  LABELS display)
set_tests_properties(setup_on_display PROPERTIES TIMEOUT 120 RESOURCE_LOCK golive_programs)
