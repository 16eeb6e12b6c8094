# Tests of the standard controls and the locale services.
file(GLOB controls_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_win32_controls_test
                 SOURCES ${controls_tests} ${CMAKE_CURRENT_LIST_DIR}/../tests/WindowTestSupport.cpp
                 LIBS platform_win32)
target_compile_definitions(platform_win32_controls_test PRIVATE LINTARO_CONTROLS_PNG_DIR="${CMAKE_BINARY_DIR}/controls-png")

# Dates in the user's locale come from ICU's CLDR data.
pkg_check_modules(CONTROLS_DEPS REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
target_link_libraries(platform_win32 PRIVATE PkgConfig::CONTROLS_DEPS)
