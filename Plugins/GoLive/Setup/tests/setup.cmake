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
