# generator_bar: the top-level bar of a drop-down menu in the page body and the
# item templates from which a dynamic menu's bar is built at run time.
add_library(generator_bar STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TopLevelBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateText.cpp)
target_include_directories(generator_bar PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_bar PUBLIC generator_writers generator_imagebar generator_tree
                      generator_utils document_records platform_base)
target_link_libraries(generator INTERFACE generator_bar)
