# generator_tree: colour names, the generation context, the settings several
# writers derive, the menu tree built from the element tree, and output folders.
# Like the rest of generator/ it sits above the document libraries.
add_library(generator_tree STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ColorNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DerivedSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GenerationContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputFolders.cpp)
target_include_directories(generator_tree PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_tree PUBLIC generator_base document_project document_records
                      platform_base)
target_link_libraries(generator INTERFACE generator_tree)

file(GLOB tree_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/tree_*_test.cpp)
# The outline builder of the element-tree tests builds the trees here too.
lintaro_add_test(generator_tree_test
  SOURCES ${tree_tests} ${CMAKE_SOURCE_DIR}/document/tests/project_fixtures.cpp
  LIBS generator_tree)
target_compile_definitions(generator_tree_test PRIVATE
  LINTARO_COLOUR_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/tests/colour_names/colours.txt")

# Asks the browser again and compares with the committed fixture.
lintaro_add_script_test(generator_colour_names_browser
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/tests/colour_names/make_fixture.py
          --check ${CMAKE_CURRENT_LIST_DIR}/tests/colour_names/colours.txt
  LABELS browser)
