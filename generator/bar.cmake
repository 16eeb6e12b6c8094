# generator_bar: the top-level bar of a drop-down menu in the page body and the
# item templates from which a dynamic menu's bar is built at run time.
add_library(generator_bar STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TopLevelBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateText.cpp)
target_include_directories(generator_bar PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_bar PUBLIC generator_writers generator_imagebar generator_tree
                      generator_base document_records platform_base)
target_link_libraries(generator INTERFACE generator_bar)

# The tests run from a program folder of their own, whose extensions folder
# holds the recording plug-in under the real library's name, so image bars are
# drawn and icons measured by it.
file(GLOB bar_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/bar_*_test.cpp)
lintaro_add_test(generator_bar_test SOURCES ${bar_tests}
  LIBS generator_bar generator_writers_input)
if(TARGET generator_bar_test)
  lintaro_test_program_folder(generator_bar_test ${CMAKE_BINARY_DIR}/tests/bar WITH_RECORDING_PLUGIN
    SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/tests/writers-fixture/scripts)
  target_compile_definitions(generator_bar_test PRIVATE
    LINTARO_FIXTURE_SKIN="${CMAKE_CURRENT_LIST_DIR}/tests/fixture-skin")
endif()
