# INI files through the profile calls.
add_library(foundation_ini STATIC ${CMAKE_CURRENT_LIST_DIR}/Ini.cpp)
target_include_directories(foundation_ini PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_ini PUBLIC platform_base Boost::boost)
target_link_libraries(foundation INTERFACE foundation_ini)

lintaro_add_test(foundation_ini_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ini_test.cpp
  LIBS foundation_ini)
