# platform_win32: the Win32-shaped window system. So far: per-thread message
# queues, the application's idle hook and exit code, message boxes with their
# answerers (headless back end in headless/).
file(GLOB win32_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/headless/*.cpp)
add_library(platform_win32 STATIC ${win32_sources})
target_include_directories(platform_win32 PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_win32 PUBLIC platform_base Threads::Threads)

# Drawing (gdi/) is a library of its own below the window layer.
include(${CMAKE_CURRENT_LIST_DIR}/gdi/gdi.cmake)
target_link_libraries(platform_win32 PUBLIC platform_gdi)

file(GLOB win32_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_win32_test SOURCES ${win32_tests} LIBS platform_win32)
