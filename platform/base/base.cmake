lintaro_add_test(platform_base_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/codepage_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/safewrite_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/heapreserve_test.cpp
  LIBS platform_base)
