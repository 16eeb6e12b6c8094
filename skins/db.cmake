# The skin database: the SQLite object layer and the skin store over it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

add_library(skins_db STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sqlite3x.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinDatabaseMapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinDatabaseMapperStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinDatabaseMapperSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagParser.cpp)
target_include_directories(skins_db PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skins_db PUBLIC PkgConfig::SQLITE3 skins_records foundation_core foundation_version Boost::boost Boost::thread)
target_link_libraries(skins INTERFACE skins_db)

file(GLOB skins_db_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/db_*_test.cpp)
lintaro_add_test(skins_db_test SOURCES ${skins_db_tests} LIBS skins_db)

# The search benchmark (not a test), beside the other tools in build/tests:
#   python3 editor/bench/speed_bench.py build
add_executable(search_bench ${CMAKE_CURRENT_LIST_DIR}/bench/search_bench.cpp)
target_link_libraries(search_bench PRIVATE skins_db)
