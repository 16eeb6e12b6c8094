# document_facade: the menu document through which the editor opens, saves,
# creates, imports and exports the menu project.
add_library(document_facade STATIC ${CMAKE_CURRENT_LIST_DIR}/Document.cpp)
target_include_directories(document_facade PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(document_facade PUBLIC document_xml document_options document_project)
target_link_libraries(document INTERFACE document_facade)

file(GLOB facade_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/facade_*_test.cpp)
if(facade_tests)
  lintaro_add_test(document_facade_test
    SOURCES ${facade_tests} ${CMAKE_CURRENT_LIST_DIR}/tests/project_fixtures.cpp
    LIBS document_facade document_record_dump)
endif()
