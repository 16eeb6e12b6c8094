# Programs started and waited for, running programs found by name (the GoLive
# extension and its installer link it; the umbrella target leaves it out).
add_library(foundation_process STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProcessRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessWait.cpp)
target_include_directories(foundation_process PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_process PUBLIC foundation_core platform_process Boost::boost)
# The wait dispatches the window messages of the calling thread. A loadable
# module takes the window layer from the program that loads it (its messages are
# that program's), so only programs link it in.
target_link_libraries(foundation_process PUBLIC
  "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>>:platform_win32>")

lintaro_add_test(foundation_process_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/process_run_test.cpp
  LIBS foundation_process)
