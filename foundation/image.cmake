# Image services: bitmaps on cairo surfaces, codecs through gdk-pixbuf and libpng.
pkg_check_modules(IMAGE_DEPS REQUIRED IMPORTED_TARGET cairo gdk-pixbuf-2.0 libpng)

add_library(foundation_image STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GdiPlusManager.cpp)
target_include_directories(foundation_image PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(foundation_image PUBLIC foundation_core platform_gdi PkgConfig::IMAGE_DEPS Boost::thread)
target_link_libraries(foundation INTERFACE foundation_image)

lintaro_add_test(foundation_image_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/image_test.cpp
  LIBS foundation_image)
target_compile_definitions(foundation_image_test PRIVATE
  LINTARO_IMAGE_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/tests/images")

# Save's output read back by a decoder of our own writing and by pngcheck.
add_executable(image_save_probe ${CMAKE_CURRENT_LIST_DIR}/tests/image_save_probe.cpp)
target_link_libraries(image_save_probe PRIVATE foundation_image)
lintaro_add_script_test(foundation_image_save_check
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/tests/image_save_check.py
          $<TARGET_FILE:image_save_probe> ${CMAKE_CURRENT_LIST_DIR}/tests/images)
