# document_project: the menu project (CMenuProject) with everything its members
# do: the element tree, view state, element edits and undo history, the settings
# normalisation, the container file, the project file (".lzp") and the scheme
# file (".qbs").
add_library(document_project STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ElementInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementTreeRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementTreeEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementTreeArrange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementTreeView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuProject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsNormalization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainerFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileLzp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchemeFile.cpp)
target_include_directories(document_project PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(document_project PUBLIC document_records generator_base platform_win32 platform_mfc
                      platform_base)
target_link_libraries(document INTERFACE document_project)

file(GLOB project_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/project_*_test.cpp)
lintaro_add_test(document_project_test
  SOURCES ${project_tests} ${CMAKE_CURRENT_LIST_DIR}/tests/project_fixtures.cpp
  LIBS document_project)
