# The profile calls are compiled into platform_base (see platform/CMakeLists.txt);
# this fragment adds their tests.
lintaro_add_test(platform_profile_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/profile_test.cpp
  LIBS platform_base)
target_compile_definitions(platform_profile_test PRIVATE
  LINTARO_PROFILE_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/tests/fixtures")
