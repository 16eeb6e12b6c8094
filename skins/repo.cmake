# The skin repository and the seed import of the known schemes.
add_library(skins_repo STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SkinRepository.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KnownSchemes.cpp)
target_include_directories(skins_repo PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skins_repo PUBLIC skins_db foundation_core Boost::boost)
target_link_libraries(skins INTERFACE skins_repo)

# The seed lists live beside the programs.
set(lintaro_seed_lists qbsguid.tsv qbstags.tsv qbstaggroups.tsv)
foreach(list ${lintaro_seed_lists})
  configure_file(${CMAKE_SOURCE_DIR}/data/seed/${list} ${LINTARO_BIN_DIR}/${list} COPYONLY)
endforeach()

# A tiny program that opens the repository at its default place, so a test can
# start it from another folder with the lists only beside the program.
set(lintaro_seed_probe_dir ${CMAKE_BINARY_DIR}/tests/seed-probe)
add_executable(repo_seed_probe ${CMAKE_CURRENT_LIST_DIR}/tests/repo_seed_probe.cpp)
target_link_libraries(repo_seed_probe PRIVATE skins_repo)
set_target_properties(repo_seed_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${lintaro_seed_probe_dir})
foreach(list ${lintaro_seed_lists})
  configure_file(${CMAKE_SOURCE_DIR}/data/seed/${list} ${lintaro_seed_probe_dir}/${list} COPYONLY)
endforeach()

file(GLOB skins_repo_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/repo_*_test.cpp)
lintaro_add_test(skins_repo_test SOURCES ${skins_repo_tests} LIBS skins_repo)
add_dependencies(skins_repo_test repo_seed_probe)
target_compile_definitions(skins_repo_test PRIVATE
  LINTARO_SEED_PROBE="$<TARGET_FILE:repo_seed_probe>"
  LINTARO_SEED_SOURCE="${CMAKE_SOURCE_DIR}/data/seed")
