# platform_registry: the registry calls over one SQLite file.
find_package(SQLite3 REQUIRED)
add_library(platform_registry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Store.cpp)
target_include_directories(platform_registry PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_registry PUBLIC platform_base PRIVATE SQLite::SQLite3)

# A separate program that writes many values, so the tests can run two of them at once.
add_executable(registry_writer ${CMAKE_CURRENT_LIST_DIR}/tests/registry_writer.cpp)
target_link_libraries(registry_writer PRIVATE platform_registry)
# One value set from the command line, for the scripted tests' fixture registries.
add_executable(registry_set ${CMAKE_CURRENT_LIST_DIR}/tests/registry_set.cpp)
target_link_libraries(registry_set PRIVATE platform_registry)

lintaro_add_test(platform_registry_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/registry_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/recorded_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/concurrency_test.cpp
  LIBS platform_registry SQLite::SQLite3)
add_dependencies(platform_registry_test registry_writer)
target_compile_definitions(platform_registry_test PRIVATE
  LINTARO_REGISTRY_WRITER="$<TARGET_FILE:registry_writer>"
  LINTARO_REGISTRY_TESTDATA="${CMAKE_CURRENT_LIST_DIR}/tests/data")
