# platform_process: child processes from an argument vector, pipes, the stop
# event of a reader thread, and the list of running processes.
add_library(platform_process STATIC ${CMAKE_CURRENT_LIST_DIR}/Process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessList.cpp)
target_include_directories(platform_process PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_process PUBLIC platform_base Threads::Threads)

lintaro_add_test(platform_process_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/process_test.cpp
  LIBS platform_process)
