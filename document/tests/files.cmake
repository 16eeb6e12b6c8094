# Container, project and scheme file bytes, checked through document_file_tool
# against an independent Python model of the three forms.
# The model keeps texts as stored bytes: a locale whose code page (1252)
# converts none of them.
if(TARGET document_file_tool)
  lintaro_add_script_test(document_file_bytes
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
            FILE_TOOL=$<TARGET_FILE:document_file_tool> PYTHONDONTWRITEBYTECODE=1
            python3 -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR}/files -v)
endif()
