# document_normalize: keeps the option form and the derived per-block form of
# the two settings records in step.
add_library(document_normalize STATIC ${CMAKE_CURRENT_LIST_DIR}/SettingsNormalization.cpp)
target_include_directories(document_normalize PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(document_normalize PUBLIC document_project document_records generator_base)
target_link_libraries(document INTERFACE document_normalize)

file(GLOB normalize_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/normalize_*_test.cpp)
if(normalize_tests)
  lintaro_add_test(document_normalize_test
    SOURCES ${normalize_tests}
    LIBS document_normalize document_record_dump)
endif()
