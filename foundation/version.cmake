# Version numbers, program resources and version resources.
add_library(foundation_version STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Version.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceCollection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionBlock.cpp)
target_include_directories(foundation_version PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_version PUBLIC foundation_core platform_resources Boost::boost)
target_link_libraries(foundation INTERFACE foundation_version)

# A program and a plug-in library stamped with a version block by the build.
set(version_probe_product_name "Lintaro Version Probe")
set(version_probe_file_version 2.1.3.4)
set(version_probe_product_version 2.1)
set(version_probe_copyright "Copyright © 2026 The Lintaro authors")
add_executable(version_probe ${CMAKE_CURRENT_LIST_DIR}/tests/version_probe.cpp)
add_library(version_probe_module MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/version_probe.cpp)
foreach(probe version_probe version_probe_module)
  lintaro_add_resources(${probe} VERSION_INFO
    PRODUCT_NAME "${version_probe_product_name}"
    FILE_VERSION ${version_probe_file_version}
    PRODUCT_VERSION ${version_probe_product_version}
    COPYRIGHT "${version_probe_copyright}")
endforeach()

lintaro_add_test(foundation_version_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/version_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/version_info_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/version_block_test.cpp
  LIBS foundation_version)
add_dependencies(foundation_version_test version_probe version_probe_module resource_probe)
target_compile_definitions(foundation_version_test PRIVATE
  PROBE_PROGRAM="$<TARGET_FILE:version_probe>"
  PROBE_MODULE="$<TARGET_FILE:version_probe_module>"
  PROBE_PRODUCT_NAME="${version_probe_product_name}"
  PROBE_FILE_VERSION="${version_probe_file_version}"
  PROBE_PRODUCT_VERSION="${version_probe_product_version}"
  PROBE_COPYRIGHT="${version_probe_copyright}"
  RESOURCE_PROBE="$<TARGET_FILE:resource_probe>"
  VERSION_FIXTURES="${CMAKE_SOURCE_DIR}/platform/resources/tests/fixtures"
  OBJCOPY="${CMAKE_OBJCOPY}")
