# Exceptions, module and folder helpers, quoting.
add_library(foundation_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ErrorMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Filesystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quote.cpp)
target_include_directories(foundation_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_core PUBLIC platform_base Boost::boost)
target_link_libraries(foundation INTERFACE foundation_core)

lintaro_add_test(foundation_core_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/exception_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/folders_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/quote_test.cpp
  LIBS foundation_core)

add_library(module_probe MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/module_probe.cpp)
target_link_libraries(module_probe PRIVATE foundation_core)
add_dependencies(foundation_core_test module_probe)
target_compile_definitions(foundation_core_test PRIVATE
  LINTARO_MODULE_PROBE="$<TARGET_FILE:module_probe>")
