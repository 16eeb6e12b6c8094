# Skin and scheme records, scheme folders on disk and scheme galleries.
find_library(LINTARO_UUID_LIBRARY uuid REQUIRED)
add_library(skins_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Scheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Skin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Qbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchemeDiskMapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchemeGallery.cpp)
target_include_directories(skins_records PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skins_records PUBLIC foundation_core foundation_ini document_project Boost::boost ${LINTARO_UUID_LIBRARY})
target_link_libraries(skins INTERFACE skins_records)

lintaro_add_test(records_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/records_skin_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/records_scheme_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/records_disk_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/records_gallery_test.cpp
  LIBS skins_records)
