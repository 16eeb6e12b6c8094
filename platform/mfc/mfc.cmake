# platform_mfc: the class-library pieces the legacy document code uses
# (strings, lists, arrays, files, archives) and the drawing wrappers (CDC, GDI
# objects, CRect).
file(GLOB mfc_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(platform_mfc STATIC ${mfc_sources})
target_include_directories(platform_mfc PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_mfc PUBLIC platform_base foundation_core)

file(GLOB mfc_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_mfc_test SOURCES ${mfc_tests} LIBS platform_mfc)
