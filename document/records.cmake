# document_records: the two settings records ('w' CProjectSettings and 'g'
# CMenuSettings) with their field tables, template items, archive forms and the
# 'g' record's parts of the scheme file.
add_library(document_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TemplateItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSettingsArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSettingsTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSettingsArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSettingsScheme.cpp)
target_include_directories(document_records PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(document_records PUBLIC foundation_strlist generator_base platform_win32 platform_mfc)
target_link_libraries(document INTERFACE document_records)

# The text dump of a record, for the archive tool and the tests.
add_library(document_record_dump STATIC ${CMAKE_CURRENT_LIST_DIR}/tools/RecordDump.cpp)
target_link_libraries(document_record_dump PUBLIC document_records)

# Dumps, writes and reads records; the script tests of the archive drive it.
add_executable(document_archive_tool ${CMAKE_CURRENT_LIST_DIR}/tools/document_archive_tool.cpp)
target_link_libraries(document_archive_tool PRIVATE document_record_dump)

file(GLOB records_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/records_*_test.cpp)
if(records_tests)
  lintaro_add_test(document_records_test SOURCES ${records_tests} LIBS document_record_dump)
endif()
