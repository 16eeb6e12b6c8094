# The stock images against the script that draws them (the tree engine's
# browser checks are tree.test.js, one of the browser suites).
lintaro_add_script_test(stock_images
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/tree/test_images.py ${CMAKE_SOURCE_DIR})
lintaro_add_script_test(browser_dynamic_items
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/dyn/dyn_test.js ${CMAKE_SOURCE_DIR}
  LABELS browser)
lintaro_add_script_test(server_libraries
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/dyn/check_libraries.py ${CMAKE_SOURCE_DIR})
# Server code of ASP, ASP.NET and ColdFusion pages against golden files
# (no engine for them here; check_libraries.py checks the golden pages).
lintaro_add_script_test(server_pages
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/dyn/server_pages.js ${CMAKE_SOURCE_DIR})
