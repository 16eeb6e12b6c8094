# generator_writers: the menu's optimiser defines and appearance (CSS, style
# attribute, `.attr`), the item values and pop-up arrays, and the code of
# dynamic and server-side menus.
add_library(generator_writers STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FeatureDefines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemArrays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerCode.cpp)
target_include_directories(generator_writers PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_writers PUBLIC generator_binding generator_process generator_tree
                      generator_base document_records platform_base)
target_link_libraries(generator INTERFACE generator_writers)

# The text form of a small project, shared by the tool and the tests.
add_library(generator_writers_input STATIC ${CMAKE_CURRENT_LIST_DIR}/tools/WritersInput.cpp)
target_link_libraries(generator_writers_input PUBLIC generator_tree generator_base document_records)

# Later writers add their commands with target_sources from fragments under
# tests/ (included after this file), see tools/WritersCommands.h.
add_executable(generator_writers_tool ${CMAKE_CURRENT_LIST_DIR}/tools/generator_writers_tool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tools/WritersCommands.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_writers generator_writers_input)
# The tool's folder is its program folder: the stand-in scripts and server
# libraries and the stock images the button and tree copies need go beside
# it, and no plug-in, so icons are never measured there.
lintaro_test_program_folder(generator_writers_tool ${CMAKE_BINARY_DIR}/tests/writers-tool
  SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/tests/writers-fixture/scripts
  GRAPHICS ${CMAKE_CURRENT_LIST_DIR}/tests/writers-fixture/graphics)

# The tests run from a program folder of their own too.
file(GLOB writers_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/writers_*_test.cpp)
lintaro_add_test(generator_writers_test SOURCES ${writers_tests}
  LIBS generator_writers generator_writers_input)
lintaro_test_program_folder(generator_writers_test ${CMAKE_BINARY_DIR}/tests/writers-test
  SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/tests/writers-fixture/scripts)
# Script copies run the real optimiser from a program folder the test makes.
add_dependencies(generator_writers_test Trindle)
target_compile_definitions(generator_writers_test PRIVATE LINTARO_TRINDLE="$<TARGET_FILE:Trindle>")
