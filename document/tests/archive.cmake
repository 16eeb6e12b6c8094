# The settings archive's bytes, checked through document_archive_tool against
# an independent Python model of the two records.
if(TARGET document_archive_tool)
  lintaro_add_script_test(document_archive_bytes
    COMMAND ${CMAKE_COMMAND} -E env
            ARCHIVE_TOOL=$<TARGET_FILE:document_archive_tool> PYTHONDONTWRITEBYTECODE=1
            python3 -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR}/archive -v)
endif()
