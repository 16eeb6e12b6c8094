# generator_treemenu: the tree menu writer with its settings script, CSS,
# optimiser defines and the copies of the tree script and images.
add_library(generator_treemenu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TreeMenuWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeMenuScript.cpp)
target_include_directories(generator_treemenu PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_treemenu PUBLIC generator_bar generator_writers generator_process
                      generator_tree generator_base document_records platform_base)
target_link_libraries(generator INTERFACE generator_treemenu)

# The tests run from program folders of their own: one with the optimiser and
# a tree script whose blocks show the defines, one without the optimiser.
file(GLOB treemenu_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/treemenu_*_test.cpp)
list(FILTER treemenu_tests EXCLUDE REGEX "treemenu_fallback_test\\.cpp$")
set(treemenu_fixture ${CMAKE_CURRENT_LIST_DIR}/tests/treemenu-fixture)
foreach(variant main fallback)
  if(variant STREQUAL "main")
    set(target generator_treemenu_test)
    set(sources ${treemenu_tests})
  else()
    set(target generator_treemenu_fallback_test)
    set(sources ${CMAKE_CURRENT_LIST_DIR}/tests/treemenu_fallback_test.cpp)
  endif()
  set(program_dir ${CMAKE_BINARY_DIR}/tests/treemenu-${variant})
  lintaro_add_test(${target} SOURCES ${sources} LIBS generator_treemenu generator_writers_input)
  if(NOT TARGET ${target})
    continue()
  endif()
  set(optimiser)
  if(variant STREQUAL "main")
    set(optimiser WITH_OPTIMISER)
  endif()
  lintaro_test_program_folder(${target} ${program_dir} ${optimiser}
    GRAPHICS ${CMAKE_CURRENT_LIST_DIR}/tests/writers-fixture/graphics)
  # The only script is the tree script whose blocks show the defines.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${program_dir}/scripts
    COMMAND ${CMAKE_COMMAND} -E copy ${treemenu_fixture}/tree_dom.js
            ${program_dir}/scripts/tree_dom.js)
endforeach()
if(TARGET generator_treemenu_test)
  add_custom_command(TARGET generator_treemenu_test POST_BUILD
    # Drop the blocks of features not defined, so the copies show the defines.
    COMMAND ${CMAKE_COMMAND} -E copy ${treemenu_fixture}/defines.txt
            ${CMAKE_BINARY_DIR}/tests/treemenu-main/defines.txt)
endif()
