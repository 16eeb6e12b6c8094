# The top-level bar and item template commands of the writers tool.
target_sources(generator_writers_tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/cmd_bar.cpp)
target_link_libraries(generator_writers_tool PRIVATE generator_bar)
