# The scheme adapter, the scheme importer and the skin applier.
add_library(skins_adapter STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SchemeAdapter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchemeImporter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinApplier.cpp)
target_include_directories(skins_adapter PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skins_adapter PUBLIC skins_snapshot skins_repo skins_db skins_records document_facade
                      foundation_image Boost::boost Boost::thread)
target_link_libraries(skins INTERFACE skins_adapter)

file(GLOB skins_adapter_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/adapter_*_test.cpp)
lintaro_add_test(skins_adapter_test SOURCES ${skins_adapter_tests} LIBS skins_adapter document_record_dump)
