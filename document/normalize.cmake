# The settings normalisation is part of document_project (members of
# CMenuProject); this fragment adds its tests.
file(GLOB normalize_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/normalize_*_test.cpp)
if(normalize_tests)
  lintaro_add_test(document_normalize_test
    SOURCES ${normalize_tests}
    LIBS document_project document_record_dump)
endif()
