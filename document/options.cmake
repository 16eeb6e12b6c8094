# document_options: the scheme options, their catalogue and the bridge that
# copies them to and from the menu settings record.
add_library(document_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SchemeOption.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchemeOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionCatalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionCataloguePopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsBridge.cpp)
target_include_directories(document_options PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(document_options PUBLIC document_project platform_mfc)
target_link_libraries(document INTERFACE document_options)

# Prints the built option tree (document/tests/OPTIONS_DUMP.md).
add_executable(document_options_dump ${CMAKE_CURRENT_LIST_DIR}/tools/document_options_dump.cpp)
target_link_libraries(document_options_dump PRIVATE document_options)

file(GLOB options_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/options_*_test.cpp)
if(options_tests)
  lintaro_add_test(document_options_test SOURCES ${options_tests} LIBS document_options)
endif()
