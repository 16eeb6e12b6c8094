# platform_win32: the Win32-shaped window system: windows and classes, the
# per-thread message queues, sending and dispatching, focus, input, timers,
# hooks, the paint cycle, system metrics, message boxes. What differs per
# display sits behind Backend.h; the headless back end is a library of its
# own (headless/), which this one takes as its default.
pkg_check_modules(WIN32_DEPS REQUIRED IMPORTED_TARGET cairo)

file(GLOB win32_headless_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/headless/*.cpp)
add_library(platform_win32_headless STATIC ${win32_headless_sources})
target_include_directories(platform_win32_headless PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_win32_headless PUBLIC platform_base PkgConfig::WIN32_DEPS Threads::Threads)

file(GLOB win32_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/controls/*.cpp)
add_library(platform_win32 STATIC ${win32_sources})
target_include_directories(platform_win32 PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_win32 PUBLIC platform_base platform_win32_headless PkgConfig::WIN32_DEPS
                      Threads::Threads ${CMAKE_DL_LIBS})

# Drawing (gdi/) is a library of its own below the window layer.
include(${CMAKE_CURRENT_LIST_DIR}/gdi/gdi.cmake)
target_link_libraries(platform_win32 PUBLIC platform_gdi)

file(GLOB win32_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_win32_test SOURCES ${win32_tests} ${CMAKE_CURRENT_LIST_DIR}/tests/WindowTestSupport.cpp
                 LIBS platform_win32 platform_process)
target_compile_definitions(platform_win32_test PRIVATE LINTARO_WIN32_PNG_DIR="${CMAKE_BINARY_DIR}/win32-png")
lintaro_add_resources(platform_win32_test
  CURSOR 11001 ${CMAKE_SOURCE_DIR}/data/resources/divider.cur
  CURSOR 11002 ${CMAKE_SOURCE_DIR}/data/resources/splitter.cur)

# Timings of sending, posting and repainting (figures in README.md); CI runs
# it small to see that it still works.
add_executable(win32_window_bench ${CMAKE_CURRENT_LIST_DIR}/bench/window_bench.cpp)
target_link_libraries(win32_window_bench PRIVATE platform_win32)
lintaro_add_script_test(win32_window_bench_smoke COMMAND $<TARGET_FILE:win32_window_bench> --smoke)

# The standard controls (controls/) are system classes of this library; their
# tests are a program of their own.
include(${CMAKE_CURRENT_LIST_DIR}/controls/controls.cmake)

# The display back end (gtk/) is a module loaded at run time, never linked.
include(${CMAKE_CURRENT_LIST_DIR}/gtk/gtk.cmake)
