# The settings archive's bytes, checked through document_archive_tool against
# an independent Python model of the two records.
# The model keeps texts as stored bytes: a locale whose code page (1252)
# converts none of them.
if(TARGET document_archive_tool)
  lintaro_add_script_test(document_archive_bytes
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
            ARCHIVE_TOOL=$<TARGET_FILE:document_archive_tool> PYTHONDONTWRITEBYTECODE=1
            python3 -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR}/archive -v)
endif()
