# Browser suites: pages in Chromium through playwright-core (label "browser").
# Each *.test.js here is one CTest test; node_modules comes from install.sh.
file(GLOB browser_suites CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.js)
foreach(suite ${browser_suites})
  get_filename_component(suite_name ${suite} NAME_WE)
  lintaro_add_script_test(browser_${suite_name}
    COMMAND node --test-reporter=spec ${suite}
    LABELS browser)
endforeach()
