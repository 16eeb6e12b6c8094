# Programs started and waited for, running programs found by name (the GoLive
# extension and its installer link it; the umbrella target leaves it out).
add_library(foundation_process STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProcessRun.cpp)
target_include_directories(foundation_process PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_process PUBLIC foundation_core platform_process Boost::boost)

lintaro_add_test(foundation_process_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/process_run_test.cpp
  LIBS foundation_process)
