# generator_process: child processes with collected output, and the script
# optimiser run on each run-time script. The optimiser program itself is built
# from trindle/ into the program folder's "extensions".
add_library(generator_process STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptOptimiser.cpp)
target_include_directories(generator_process PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(generator_process PUBLIC generator_base generator_tree platform_process)
target_link_libraries(generator INTERFACE generator_process)

add_library(trindle_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/trindle/Trindle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trindle/TrindleRun.cpp)
target_include_directories(trindle_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(trindle_core PUBLIC platform_base)
add_executable(Trindle ${CMAKE_CURRENT_LIST_DIR}/trindle/main.cpp)
target_link_libraries(Trindle PRIVATE trindle_core)
# Every generation starts it twice: linked statically it starts without the
# dynamic loader's work (the sanitizers need the shared run-time).
if(NOT LINTARO_SANITIZE)
  target_link_options(Trindle PRIVATE -static)
endif()
set_target_properties(Trindle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LINTARO_BIN_DIR}/extensions)
# The global defines file beside the program; users may add lines to it.
configure_file(${CMAKE_SOURCE_DIR}/data/defines.txt ${LINTARO_BIN_DIR}/defines.txt COPYONLY)

file(GLOB trindle_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/trindle/tests/*_test.cpp)
lintaro_add_test(trindle_test SOURCES ${trindle_tests} LIBS trindle_core platform_process)
add_dependencies(trindle_test Trindle)

file(GLOB process_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/process_*_test.cpp)
lintaro_add_test(generator_process_test SOURCES ${process_tests} LIBS generator_process)
add_dependencies(generator_process_test Trindle)
