# platform_browser: the browser engine, a headless Chromium driven over the
# DevTools pipe (Connection.cpp is the only file that speaks the protocol).
find_package(nlohmann_json 3 REQUIRED)
add_library(platform_browser STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ChromiumProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Page.cpp)
target_include_directories(platform_browser PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_browser PUBLIC platform_process platform_base Threads::Threads
                      PRIVATE nlohmann_json::nlohmann_json)

# Real Chromium: label "browser".
file(GLOB browser_engine_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_browser_test SOURCES ${browser_engine_tests} LIBS platform_browser platform_win32
                 LABELS browser)
