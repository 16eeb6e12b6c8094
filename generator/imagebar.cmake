# generator_imagebar: the top-level bar of a bitmap skin drawn by the image
# plug-in, with its item records and handlers.
add_library(generator_imagebar STATIC ${CMAKE_CURRENT_LIST_DIR}/ImageTopLevel.cpp)
target_include_directories(generator_imagebar PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_imagebar PUBLIC generator_binding generator_writers generator_tree
                      generator_base document_records)
target_link_libraries(generator INTERFACE generator_imagebar)

# The test program has a program folder of its own whose extensions folder holds
# the recording plug-in under the real library's name.
file(GLOB imagebar_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/imagebar_*_test.cpp)
lintaro_add_test(generator_imagebar_test SOURCES ${imagebar_tests} LIBS generator_imagebar)
lintaro_test_program_folder(generator_imagebar_test ${CMAKE_BINARY_DIR}/tests/imagebar WITH_RECORDING_PLUGIN)

# The bar of a project described in text, rendered through the recording
# plug-in in the tool's own extensions folder (generator/tests/IMAGEBAR_TOOL.md).
add_executable(generator_imagebar_tool ${CMAKE_CURRENT_LIST_DIR}/tests/imagebar_tool.cpp)
target_link_libraries(generator_imagebar_tool PRIVATE generator_imagebar generator_writers_input)
lintaro_test_program_folder(generator_imagebar_tool ${CMAKE_BINARY_DIR}/tests/imagebar-tool WITH_RECORDING_PLUGIN)
