# Libraries a program maps only when it first calls into them (make_stubs.py).
# lintaro_lazy_link(target LIBRARIES name ...) links target with the stubs of
# each named shared library and drops the library itself from the program's
# start; what the name cannot stand for (data, C++ type data) fails the link
# or keeps the library on the list, which `readelf -d` shows. Processors the
# stubs are not written for link the libraries as usual.
add_library(platform_lazyload STATIC ${CMAKE_CURRENT_LIST_DIR}/LazyLibrary.c)
target_include_directories(platform_lazyload PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_lazyload PUBLIC ${CMAKE_DL_LIBS} Threads::Threads)
set(LINTARO_LAZY_STUBS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_stubs.py CACHE INTERNAL "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(LINTARO_LAZY_LINKING ON CACHE INTERNAL "")
else()
  set(LINTARO_LAZY_LINKING OFF CACHE INTERNAL "")
endif()

function(lintaro_lazy_link target)
  cmake_parse_arguments(L "" "" "LIBRARIES" ${ARGN})
  if(NOT LINTARO_LAZY_LINKING)
    return()
  endif()
  set(out ${CMAKE_BINARY_DIR}/lazyload/${target})
  set(stubs)
  foreach(name ${L_LIBRARIES})
    find_library(LINTARO_LAZY_${name} NAMES ${name} REQUIRED)
    string(MAKE_C_IDENTIFIER ${name} ident)
    add_custom_command(OUTPUT ${out}/${ident}.c
      COMMAND python3 ${LINTARO_LAZY_STUBS_SCRIPT} ${CMAKE_NM} ${CMAKE_OBJDUMP} ${LINTARO_LAZY_${name}} ${ident} ${out}
      DEPENDS ${LINTARO_LAZY_STUBS_SCRIPT} ${LINTARO_LAZY_${name}}
      COMMENT "Stubs of ${name} for ${target}")
    list(APPEND stubs ${out}/${ident}.c)
  endforeach()
  target_sources(${target} PRIVATE ${stubs})
  target_link_libraries(${target} PRIVATE platform_lazyload)
  # The stubs answer every call, so the libraries themselves stay off the list.
  target_link_options(${target} PRIVATE -Wl,--as-needed)
endfunction()

if(LINTARO_LAZY_LINKING)
  pkg_check_modules(LAZYLOAD_TEST_DEPS REQUIRED IMPORTED_TARGET cairo glib-2.0)
  lintaro_add_test(platform_lazyload_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/lazyload_test.cpp
                   LIBS PkgConfig::LAZYLOAD_TEST_DEPS)
  lintaro_lazy_link(platform_lazyload_test LIBRARIES cairo glib-2.0)
endif()
