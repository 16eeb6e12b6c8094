# The starter skins: scheme files, bitmap-path files and the gallery in
# build/bin/skins/schemes, their images in build/bin/skins/graphics. The
# programs and the script that made them stay in the source tree.
foreach(sub schemes graphics)
  file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/skins/${sub}
       ${CMAKE_CURRENT_SOURCE_DIR}/skins/${sub}/*)
  foreach(f ${files})
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/skins/${sub}/${f} ${LINTARO_BIN_DIR}/skins/${sub}/${f} COPYONLY)
  endforeach()
endforeach()
