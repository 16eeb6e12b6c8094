# String lists: StrList, StrPairList, StrTrioList.
add_library(foundation_strlist STATIC ${CMAKE_CURRENT_LIST_DIR}/StrList.cpp)
target_include_directories(foundation_strlist PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_strlist PUBLIC platform_mfc)
target_link_libraries(foundation INTERFACE foundation_strlist)

lintaro_add_test(foundation_strlist_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/strlist_test.cpp
  LIBS foundation_strlist)
