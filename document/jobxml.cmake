# document_xml: the job file with its raw keys, the XML writer and reader
# (libxml2 and libxslt) and the sitemap import and export.
find_package(LibXml2 REQUIRED)
find_package(LibXslt REQUIRED)
add_library(document_xml STATIC
  ${CMAKE_CURRENT_LIST_DIR}/JobFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlParse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sitemap.cpp)
target_include_directories(document_xml PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(document_xml PUBLIC document_project document_records
                      generator_base foundation_ini platform_base platform_win32
                      LibXslt::LibXslt LibXml2::LibXml2)
target_link_libraries(document INTERFACE document_xml)

file(GLOB jobxml_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/jobxml_*_test.cpp)
if(jobxml_tests)
  lintaro_add_test(document_jobxml_test
    SOURCES ${jobxml_tests} ${CMAKE_CURRENT_LIST_DIR}/tests/project_fixtures.cpp
    LIBS document_xml document_record_dump)
endif()
