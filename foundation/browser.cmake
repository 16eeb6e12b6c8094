# The embedded web browser: its host window over a page of the browser engine,
# and the navigation-sound pair.
add_library(foundation_browser STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WebBrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebBrowserView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavigationSound.cpp)
target_include_directories(foundation_browser PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_browser PUBLIC foundation_image platform_browser platform_win32 platform_registry)
target_link_libraries(foundation INTERFACE foundation_browser)

lintaro_add_test(foundation_browser_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/navigation_sound_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/web_browser_events_test.cpp
  LIBS foundation_browser)

# The window over real Chromium (label "browser").
lintaro_add_test(foundation_web_browser_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/web_browser_test.cpp
  LIBS foundation_browser
  LABELS browser)
target_compile_definitions(foundation_web_browser_test PRIVATE
  LINTARO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/browser-screenshots")
