# Shared build helpers.

# Every test runs with its own configuration, data and temp folders under the
# build tree, so no test touches the user's files.
set(LINTARO_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
set(LINTARO_TEST_ENV
  "XDG_CONFIG_HOME=${LINTARO_TEST_HOME}/config"
  "XDG_DATA_HOME=${LINTARO_TEST_HOME}/data"
  "LINTARO_REGISTRY=${LINTARO_TEST_HOME}/registry.db"
  "TMPDIR=${LINTARO_TEST_HOME}/tmp"
  "LINTARO_BIN_DIR=${LINTARO_BIN_DIR}"
  "LINTARO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
file(MAKE_DIRECTORY ${LINTARO_TEST_HOME}/config ${LINTARO_TEST_HOME}/data ${LINTARO_TEST_HOME}/tmp)

# The GoogleTest programs set these themselves (cmake/test_main.cpp): test
# discovery cannot pass a list of variables through the test properties.
set(env_entries "")
foreach(entry ${LINTARO_TEST_ENV})
  string(APPEND env_entries "    \"${entry}\",\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/generated/lintaro_test_env.h.in
  "#pragma once\nstatic const char* const kLintaroTestEnv[] = {\n${env_entries}};\n")
configure_file(${CMAKE_BINARY_DIR}/generated/lintaro_test_env.h.in
  ${CMAKE_BINARY_DIR}/generated/lintaro_test_env.h COPYONLY)
add_library(lintaro_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
target_include_directories(lintaro_test_main PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(lintaro_test_main PUBLIC GTest::gtest)
# Every test program includes the shared helpers as "testsupport/<name>.h".
target_include_directories(lintaro_test_main PUBLIC ${CMAKE_SOURCE_DIR})

# lintaro_add_test(name SOURCES a.cpp ... [LIBS lib ...] [LABELS l ...] [RESOURCE_LOCK r])
# A GoogleTest program whose cases are registered with CTest one by one, with
# one label: "unit" unless another ("browser", "slow") is given. Cases that
# share something machine-wide (such as the running programs) name it as a
# resource lock, so that CTest runs them one after the other.
function(lintaro_add_test name)
  cmake_parse_arguments(T "" "LABELS;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    # A glob that finds no test files yet; skipping keeps the rest of the tree configurable.
    message(WARNING "test program ${name} has no sources")
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} lintaro_test_main GTest::gtest Threads::Threads)
  set(labels unit)
  if(T_LABELS)
    set(labels ${T_LABELS})
  endif()
  set(lock)
  if(T_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ${lock})
endfunction()

# lintaro_add_script_test(name COMMAND cmd ... [LABELS l ...]); label "display" runs alone
# A test driven by a script (python3, sh); it fails on a non-zero exit. Label
# "script" unless another is given: such suites start our programs many times,
# so the sanitizer pass (label "unit" only) leaves them to the normal pass.
function(lintaro_add_script_test name)
  cmake_parse_arguments(T "" "" "COMMAND;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set(labels script)
  if(T_LABELS)
    set(labels ${T_LABELS})
  endif()
  # A suite that stops making progress fails instead of holding CI until its
  # end; a fragment may set a tighter TIMEOUT after this.
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${LINTARO_TEST_ENV}"
                       TIMEOUT 1200)
  # Tests on a display drive real windows with xdotool and screenshots: beside
  # a full parallel run their steps can miss their time limits, so they run alone.
  if("display" IN_LIST labels)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# lintaro_test_program_folder(target folder [SHIPPED_DATA] [SCRIPTS dir] [GRAPHICS dir]
#                             [WITH_PAGES] [WITH_OPTIMISER] [WITH_RECORDING_PLUGIN])
# Builds a program (a test or a tool) into a folder of its own laid out as a
# program folder, holding only what is asked for: with SHIPPED_DATA the shipped
# run-time scripts and stock images (data/scripts, data/graphics); SCRIPTS and
# GRAPHICS copy other folders in their place; WITH_PAGES the pages of the
# editor's windows (data/Resource); WITH_OPTIMISER puts the script
# optimiser in extensions/; WITH_RECORDING_PLUGIN puts the recording stand-in
# of the image plug-in (generator/binding.cmake) there under the real
# library's name, so image bars are drawn and icons measured by it.
function(lintaro_test_program_folder target folder)
  cmake_parse_arguments(P "SHIPPED_DATA;WITH_PAGES;WITH_OPTIMISER;WITH_RECORDING_PLUGIN" "SCRIPTS;GRAPHICS" "" ${ARGN})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
  if(P_SHIPPED_DATA)
    set(P_SCRIPTS ${CMAKE_SOURCE_DIR}/data/scripts)
    set(P_GRAPHICS ${CMAKE_SOURCE_DIR}/data/graphics)
  endif()
  foreach(kind SCRIPTS GRAPHICS)
    if(P_${kind})
      string(TOLOWER ${kind} subfolder)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${P_${kind}} ${folder}/${subfolder})
    endif()
  endforeach()
  if(P_WITH_PAGES)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/Resource ${folder}/Resource)
  endif()
  if(P_WITH_OPTIMISER)
    add_dependencies(${target} Trindle)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/extensions
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Trindle> ${folder}/extensions/)
  endif()
  if(P_WITH_RECORDING_PLUGIN)
    # A link, so a rebuilt stand-in is the one loaded even when the program
    # itself was not linked again.
    add_dependencies(${target} binding_recording_plugin)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/extensions
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:binding_recording_plugin>
              ${folder}/extensions/GlintworkPlugIn.so)
  endif()
endfunction()
