# generator_imagebar: the top-level bar of a bitmap skin drawn by the image
# plug-in, with its item records and handlers.
add_library(generator_imagebar STATIC ${CMAKE_CURRENT_LIST_DIR}/ImageTopLevel.cpp)
target_include_directories(generator_imagebar PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_imagebar PUBLIC generator_binding generator_writers generator_tree
                      generator_base document_records)
target_link_libraries(generator INTERFACE generator_imagebar)

# The test program has a program folder of its own whose extensions folder holds
# the recording plug-in under the real library's name.
set(imagebar_test_dir ${CMAKE_BINARY_DIR}/tests/imagebar)
add_library(imagebar_recording_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/binding_recording_plugin.c)
target_include_directories(imagebar_recording_plugin PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(imagebar_recording_plugin PROPERTIES C_VISIBILITY_PRESET hidden PREFIX ""
                      OUTPUT_NAME GlintworkPlugIn LIBRARY_OUTPUT_DIRECTORY ${imagebar_test_dir}/extensions)

file(GLOB imagebar_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/imagebar_*_test.cpp)
lintaro_add_test(generator_imagebar_test SOURCES ${imagebar_tests} LIBS generator_imagebar)
set_target_properties(generator_imagebar_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${imagebar_test_dir})
add_dependencies(generator_imagebar_test imagebar_recording_plugin)

# The bar of a project described in text, rendered through the recording
# plug-in in the tool's own extensions folder (generator/tests/IMAGEBAR_TOOL.md).
set(imagebar_tool_dir ${CMAKE_BINARY_DIR}/tests/imagebar-tool)
add_library(imagebar_tool_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/binding_recording_plugin.c)
target_include_directories(imagebar_tool_plugin PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(imagebar_tool_plugin PROPERTIES C_VISIBILITY_PRESET hidden PREFIX ""
                      OUTPUT_NAME GlintworkPlugIn LIBRARY_OUTPUT_DIRECTORY ${imagebar_tool_dir}/extensions)
add_executable(generator_imagebar_tool ${CMAKE_CURRENT_LIST_DIR}/tests/imagebar_tool.cpp)
target_link_libraries(generator_imagebar_tool PRIVATE generator_imagebar generator_writers_input)
set_target_properties(generator_imagebar_tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${imagebar_tool_dir})
add_dependencies(generator_imagebar_tool imagebar_tool_plugin)
