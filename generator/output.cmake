# generator_output: the generation driver (page, frameset, template insertion,
# include files, preview) over the drop-down, top-level bar and tree writers.
add_library(generator_output STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TemplateInsertion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputCreator.cpp)
target_include_directories(generator_output PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_output PUBLIC generator_bar generator_dropdown generator_treemenu
                      generator_tree generator_base document_project document_records
                      platform_base)
target_link_libraries(generator INTERFACE generator_output)

file(GLOB output_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/output_*_test.cpp)
if(output_tests)
  lintaro_add_test(generator_output_test SOURCES ${output_tests}
    LIBS generator_output generator_writers_input document_project)
  # Its folder is a program folder: the real run-time scripts and stock images,
  # and the optimiser; no image plug-in.
  lintaro_test_program_folder(generator_output_test ${CMAKE_BINARY_DIR}/tests/output-test
    SHIPPED_DATA WITH_OPTIMISER)
  target_compile_definitions(generator_output_test PRIVATE
    LINTARO_FIXTURE_SKIN="${CMAKE_CURRENT_LIST_DIR}/tests/fixture-skin"
    LINTARO_DATA_FOLDER="${CMAKE_SOURCE_DIR}/data")
endif()
