# The host's side of the GoLive extension boundary (HostTable.h, plain C) and a
# small host program for tests and trials. The host provides the window system
# to the libraries it loads: the whole window and drawing layer is linked in and
# its functions exported.
add_executable(golive_host ${CMAKE_CURRENT_LIST_DIR}/tests/golive_host.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/tests/host_table_check.c)
target_include_directories(golive_host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(golive_host PRIVATE platform_win32 ${CMAKE_DL_LIBS})
target_link_options(golive_host PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:platform_win32>"
                    "$<TARGET_FILE:platform_gdi>" "LINKER:--no-whole-archive")
set_target_properties(golive_host PROPERTIES ENABLE_EXPORTS ON)
