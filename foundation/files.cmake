# Whole files, relative paths, copies and removals (the GoLive extension and its
# installer link it; the umbrella target leaves it out).
add_library(foundation_files STATIC ${CMAKE_CURRENT_LIST_DIR}/FilesystemFiles.cpp)
target_include_directories(foundation_files PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_files PUBLIC foundation_core)

lintaro_add_test(foundation_files_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/files_test.cpp
  LIBS foundation_files)
