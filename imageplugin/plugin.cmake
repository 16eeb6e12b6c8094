# The image plug-in GlintworkPlugIn: a core library (also linked by the tests),
# the loadable module in the program folder's extensions folder, and its tests.
pkg_check_modules(IMAGEPLUGIN_DEPS REQUIRED IMPORTED_TARGET
  pangocairo gdk-pixbuf-2.0 libpng fontconfig)

set(imageplugin_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(imageplugin_core STATIC
  ${imageplugin_dir}/Bitmap.cpp
  ${imageplugin_dir}/ColorTools.cpp
  ${imageplugin_dir}/ImageFile.cpp
  ${imageplugin_dir}/Images.cpp
  ${imageplugin_dir}/Layout.cpp
  ${imageplugin_dir}/Octree.cpp
  ${imageplugin_dir}/PlugInApp.cpp
  ${imageplugin_dir}/Renderer.cpp
  ${imageplugin_dir}/Settings.cpp
  ${imageplugin_dir}/Text.cpp
  ${imageplugin_dir}/TextEncoding.cpp)
target_include_directories(imageplugin_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(imageplugin_core PUBLIC PkgConfig::IMAGEPLUGIN_DEPS)
# Only the seven exports leave the module.
set_target_properties(imageplugin_core PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(GlintworkPlugIn MODULE ${imageplugin_dir}/Exports.cpp)
target_link_libraries(GlintworkPlugIn PRIVATE imageplugin_core)
set_target_properties(GlintworkPlugIn PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  PREFIX "" OUTPUT_NAME GlintworkPlugIn SUFFIX ".so"
  LIBRARY_OUTPUT_DIRECTORY ${LINTARO_BIN_DIR}/extensions
  LINK_DEPENDS ${imageplugin_dir}/GlintworkPlugIn.map)
# The module stays mapped after the caller unloads it: pango, cairo and
# gdk-pixbuf register GObject types in process-wide tables that would point into
# unmapped libraries once they went away with it. InitPlugIn starts every
# generation with an empty item list instead.
target_link_options(GlintworkPlugIn PRIVATE
  -Wl,--version-script=${imageplugin_dir}/GlintworkPlugIn.map -Wl,-z,nodelete)
if(NOT LINTARO_SANITIZE)
  # The sanitizer runtimes live in the executable, so only the plain build can
  # insist on a module without unresolved symbols.
  target_link_options(GlintworkPlugIn PRIVATE -Wl,-z,defs)
endif()

# Tests.
lintaro_add_test(imageplugin_test
  SOURCES ${imageplugin_dir}/tests/TestSupport.cpp
          ${imageplugin_dir}/tests/color_test.cpp
          ${imageplugin_dir}/tests/octree_test.cpp
          ${imageplugin_dir}/tests/settings_test.cpp
          ${imageplugin_dir}/tests/layout_test.cpp
          ${imageplugin_dir}/tests/render_test.cpp
          ${imageplugin_dir}/tests/exports_test.cpp
  LIBS imageplugin_core ${CMAKE_DL_LIBS})
add_dependencies(imageplugin_test GlintworkPlugIn)
target_compile_definitions(imageplugin_test PRIVATE
  GLINTWORK_PLUGIN_PATH="$<TARGET_FILE:GlintworkPlugIn>"
  IMAGEPLUGIN_TEST_DATA="${imageplugin_dir}/tests/data")

# A plain C program that binds the exports by name; the script renders one bar
# per layout mode into build/imageplugin-samples and checks the PNG files with
# pngcheck and ImageMagick.
add_executable(imageplugin_loader ${imageplugin_dir}/tests/plugin_loader.c)
target_include_directories(imageplugin_loader PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(imageplugin_loader PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(imageplugin_loader GlintworkPlugIn)
lintaro_add_script_test(imageplugin_png_files
  COMMAND sh ${imageplugin_dir}/tests/check_png_files.sh $<TARGET_FILE:imageplugin_loader>
          $<TARGET_FILE:GlintworkPlugIn> ${imageplugin_dir}/tests/data ${CMAKE_BINARY_DIR}/imageplugin-samples)

# Line-oriented access to the colour arithmetic for checks written in other languages.
add_executable(imageplugin_hls_tool ${imageplugin_dir}/tests/hls_tool.cpp)
target_link_libraries(imageplugin_hls_tool PRIVATE imageplugin_core)
if(EXISTS ${imageplugin_dir}/tests/hls_reference.py)
  lintaro_add_script_test(imageplugin_hls_reference
    COMMAND python3 ${imageplugin_dir}/tests/hls_reference.py $<TARGET_FILE:imageplugin_hls_tool>)
endif()
