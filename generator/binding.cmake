# generator_binding: the image plug-in loaded for one call, its settings block,
# items and the HTML that shows the rendered bar.
add_library(generator_binding STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ImagePlugIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImagePlugInHtml.cpp)
target_include_directories(generator_binding PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_binding PUBLIC generator_tree generator_base platform_base ${CMAKE_DL_LIBS})
target_link_libraries(generator INTERFACE generator_binding)

# A recording stand-in for the plug-in, and one that lacks RunPlugIn.
set(binding_double ${CMAKE_CURRENT_LIST_DIR}/tests/binding_recording_plugin.c)
add_library(binding_recording_plugin MODULE ${binding_double})
add_library(binding_recording_plugin_norun MODULE ${binding_double})
target_compile_definitions(binding_recording_plugin_norun PRIVATE RECORDING_PLUGIN_WITHOUT_RUN)
foreach(double binding_recording_plugin binding_recording_plugin_norun)
  target_include_directories(${double} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${double} PROPERTIES C_VISIBILITY_PRESET hidden PREFIX ""
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endforeach()

file(GLOB binding_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/binding_*_test.cpp)
lintaro_add_test(generator_binding_test SOURCES ${binding_tests} LIBS generator_binding)
add_dependencies(generator_binding_test binding_recording_plugin binding_recording_plugin_norun GlintworkPlugIn)
target_compile_definitions(generator_binding_test PRIVATE
  LINTARO_RECORDING_PLUGIN="$<TARGET_FILE:binding_recording_plugin>"
  LINTARO_RECORDING_PLUGIN_NORUN="$<TARGET_FILE:binding_recording_plugin_norun>"
  LINTARO_GLINTWORK_PLUGIN="$<TARGET_FILE:GlintworkPlugIn>"
  LINTARO_PLUGIN_TEST_DATA="${CMAKE_SOURCE_DIR}/imageplugin/tests/data")
