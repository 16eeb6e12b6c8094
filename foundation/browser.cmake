# The embedded web browser.
add_library(foundation_browser STATIC ${CMAKE_CURRENT_LIST_DIR}/NavigationSound.cpp)
target_include_directories(foundation_browser PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_browser PUBLIC platform_registry)
target_link_libraries(foundation INTERFACE foundation_browser)

lintaro_add_test(foundation_browser_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/navigation_sound_test.cpp
  LIBS foundation_browser)
