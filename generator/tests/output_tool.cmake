# The output creator's commands of the writers tool.
target_sources(generator_writers_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_output.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_output document_project)
