# The starter skins: the table they are made from, the program that writes
# their scheme files, bitmap-path files and gallery (data/skins/schemes), and
# the checks of the shipped files. The program is a tool of the source tree,
# not part of the product.
add_library(starter_skins STATIC ${CMAKE_CURRENT_LIST_DIR}/tools/StarterSkins.cpp)
target_include_directories(starter_skins PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(starter_skins PUBLIC document_facade skins_records)

add_executable(make_starter_skins ${CMAKE_CURRENT_LIST_DIR}/tools/make_starter_skins.cpp)
target_link_libraries(make_starter_skins PRIVATE starter_skins)

lintaro_add_test(starter_skins_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/starter_skins_test.cpp
  LIBS starter_skins generator_tree)
# The copies in the program folder are what ships; data/skins.cmake makes them.
target_compile_definitions(starter_skins_test PRIVATE
  LINTARO_STARTER_SKINS="${LINTARO_BIN_DIR}/skins")

# Writing the skins and drawing their images again gives the shipped bytes.
lintaro_add_script_test(starter_skins_reproduce
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/tests/starter_reproduce_test.py
          $<TARGET_FILE:make_starter_skins> ${CMAKE_SOURCE_DIR}/data/skins)

# Each starter skin generated into a page and opened in Chromium.
lintaro_add_script_test(starter_skins_pages
  COMMAND ${CMAKE_COMMAND} -E env OUTPUT_TOOL=$<TARGET_FILE:generator_output_tool>
          FILE_TOOL=$<TARGET_FILE:document_file_tool>
          node --test-reporter=spec ${CMAKE_CURRENT_LIST_DIR}/tests/starter_pages.test.js
  LABELS browser)
set_tests_properties(starter_skins_pages PROPERTIES TIMEOUT 300)
