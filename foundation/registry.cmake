# Registry access and the registry of host extensions.
add_library(foundation_registry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PluginHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Plugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PluginEnumerator.cpp)
target_include_directories(foundation_registry PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_registry PUBLIC foundation_core platform_registry Boost::boost Boost::filesystem)
target_link_libraries(foundation INTERFACE foundation_registry)

lintaro_add_test(foundation_registry_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/registry_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/plugin_host_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/plugin_enumerator_test.cpp
  LIBS foundation_registry)
