# generator_dropdown: the drop-down menu's script part, its configuration
# object, and the copies of its run-time script and images.
add_library(generator_dropdown STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MenuConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptCopies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DropDownWriter.cpp)
target_include_directories(generator_dropdown PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_dropdown PUBLIC generator_bar generator_writers generator_process
                      generator_tree generator_base document_records platform_base)
target_link_libraries(generator INTERFACE generator_dropdown)

# The tests run from a program folder of their own, with the stand-in scripts
# and stock images beside them; optimiser runs use a program folder they make.
file(GLOB dropdown_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/dropdown_*_test.cpp)
lintaro_add_test(generator_dropdown_test SOURCES ${dropdown_tests}
  LIBS generator_dropdown generator_writers_input)
if(TARGET generator_dropdown_test)
  lintaro_test_program_folder(generator_dropdown_test ${CMAKE_BINARY_DIR}/tests/dropdown-test
    SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/tests/writers-fixture/scripts
    GRAPHICS ${CMAKE_CURRENT_LIST_DIR}/tests/writers-fixture/graphics)
  add_dependencies(generator_dropdown_test Trindle)
  target_compile_definitions(generator_dropdown_test PRIVATE LINTARO_TRINDLE="$<TARGET_FILE:Trindle>")
endif()
