# The application object (CWinApp.cpp, built into platform_mfc) shows its boxes
# and runs its loop through the window system.
target_link_libraries(platform_mfc PUBLIC platform_win32)
