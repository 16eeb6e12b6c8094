# The main job of scripts/run.sh (scripts/main-job.sh) on the example project,
# run on a scratch folder with the editor of this build.
if(TARGET Orvanex AND TARGET document_file_tool)
  lintaro_add_script_test(main_job_example
    COMMAND ${CMAKE_COMMAND} -E env
            ORVANEX_DIR=$<TARGET_FILE_DIR:Orvanex> FILE_TOOL=$<TARGET_FILE:document_file_tool>
            PYTHONDONTWRITEBYTECODE=1
            python3 ${CMAKE_CURRENT_LIST_DIR}/example/main_job_test.py -v)
endif()
