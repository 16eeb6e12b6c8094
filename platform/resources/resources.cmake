# platform_resources: resources embedded in our ELF files as the section ".rsrc",
# read back from the file as data; lintaro_rc, the build tool that writes the
# section (with a VS_VERSIONINFO block); lintaro_add_resources, which stamps a
# target with it after linking.
add_library(platform_resources STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ResourceId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElfSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionBlockWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconFile.cpp)
target_include_directories(platform_resources PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_resources PUBLIC platform_base)

add_executable(lintaro_rc ${CMAKE_CURRENT_LIST_DIR}/tools/lintaro_rc.cpp)
target_link_libraries(lintaro_rc PRIVATE platform_resources)
set_target_properties(lintaro_rc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

if(NOT CMAKE_OBJCOPY)
  find_program(CMAKE_OBJCOPY objcopy REQUIRED)
endif()

# lintaro_add_resources(<target>
#     [VERSION_INFO PRODUCT_NAME <text> FILE_VERSION <a.b.c.d>
#                   PRODUCT_VERSION <a.b.c.d> COPYRIGHT <text>]
#     [RESOURCE <type> <name> <file>]...
#     [ICON <name> <file.ico>]... [CURSOR <name> <file.cur>]... [BITMAP <name> <file.bmp>]...)
# Embeds the resources in the target's file. A type or name of digits only is
# a number (23 = HTML page), anything else a name, matched ignoring case. Icons,
# cursors and bitmaps are laid out as the resource compiler lays them out.
# Every resource, and the version block's translation, is in language 0x0409.
function(lintaro_add_resources target)
  cmake_parse_arguments(R "VERSION_INFO" "PRODUCT_NAME;FILE_VERSION;PRODUCT_VERSION;COPYRIGHT"
                        "RESOURCE;ICON;CURSOR;BITMAP" ${ARGN})
  set(where "lintaro_add_resources(${target})")
  if(R_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${where}: unexpected arguments ${R_UNPARSED_ARGUMENTS}")
  endif()
  set(language 0x0409)
  set(args --language ${language})
  set(inputs)

  set(fields PRODUCT_NAME FILE_VERSION PRODUCT_VERSION COPYRIGHT)
  if(R_VERSION_INFO)
    foreach(field ${fields})
      if("${R_${field}}" STREQUAL "")
        message(FATAL_ERROR "${where}: VERSION_INFO needs ${field}")
      endif()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(fileType app)
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      set(fileType dll)
    else()
      message(FATAL_ERROR "${where}: only programs and shared libraries carry resources")
    endif()
    list(APPEND args
      --file-version ${R_FILE_VERSION} --product-version ${R_PRODUCT_VERSION} --file-type ${fileType}
      --string FileVersion ${R_FILE_VERSION}
      --string LegalCopyright ${R_COPYRIGHT}
      --string ProductName ${R_PRODUCT_NAME}
      --string ProductVersion ${R_PRODUCT_VERSION})
  else()
    foreach(field ${fields})
      if(DEFINED R_${field})
        message(FATAL_ERROR "${where}: ${field} belongs to VERSION_INFO")
      endif()
    endforeach()
  endif()

  list(LENGTH R_RESOURCE count)
  math(EXPR extra "${count} % 3")
  if(NOT extra EQUAL 0)
    message(FATAL_ERROR "${where}: RESOURCE takes a type, a name and a file")
  endif()
  while(R_RESOURCE)
    list(POP_FRONT R_RESOURCE type name file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args --resource ${type} ${name} ${language} ${file})
    list(APPEND inputs ${file})
  endwhile()

  foreach(kind ICON CURSOR BITMAP)
    list(LENGTH R_${kind} count)
    math(EXPR extra "${count} % 2")
    if(NOT extra EQUAL 0)
      message(FATAL_ERROR "${where}: ${kind} takes a name and a file")
    endif()
    string(TOLOWER ${kind} option)
    while(R_${kind})
      list(POP_FRONT R_${kind} name file)
      get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND args --${option} ${name} ${language} ${file})
      list(APPEND inputs ${file})
    endwhile()
  endforeach()

  set(section ${CMAKE_CURRENT_BINARY_DIR}/${target}.rsrc)
  add_custom_command(OUTPUT ${section}
    COMMAND lintaro_rc ${section} ${args}
    DEPENDS lintaro_rc ${inputs}
    COMMENT "Resources of ${target}"
    VERBATIM)
  add_custom_target(${target}_resources DEPENDS ${section})
  add_dependencies(${target} ${target}_resources)
  # A changed section relinks the target, so the stamp below runs again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${section})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.rsrc --add-section=.rsrc=${section}
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# Tests: a stamped program, and files of each ELF class and byte order carrying
# a section with resources in several languages.
set(rsrc_tests ${CMAKE_CURRENT_LIST_DIR}/tests)
set(rsrc_out ${CMAKE_CURRENT_BINARY_DIR}/resource-fixtures)
file(MAKE_DIRECTORY ${rsrc_out})

add_executable(resource_probe ${rsrc_tests}/resource_probe.cpp)
lintaro_add_resources(resource_probe
  RESOURCE 23 panel ${rsrc_tests}/fixtures/panel.html
  RESOURCE png Logo ${rsrc_tests}/fixtures/version-block.bin)

add_custom_command(OUTPUT ${rsrc_out}/languages.rsrc
  COMMAND lintaro_rc ${rsrc_out}/languages.rsrc --language 0x0407
          --file-version 1.2.3.4 --product-version 1.2 --file-type dll
          --resource 23 PAGE 0x0409 ${rsrc_tests}/fixtures/panel.html
          --resource 23 PAGE 0 ${rsrc_tests}/fixtures/neutral.html
          --resource 23 PAGE 0x0407 ${rsrc_tests}/fixtures/version-block.bin
          --resource 23 LATE 0x0407 ${rsrc_tests}/fixtures/version-block.bin
          --resource 23 LATE 0x0409 ${rsrc_tests}/fixtures/panel.html
          --resource 4660 23 0 ${rsrc_tests}/fixtures/neutral.html
  DEPENDS lintaro_rc ${rsrc_tests}/fixtures/panel.html ${rsrc_tests}/fixtures/neutral.html
          ${rsrc_tests}/fixtures/version-block.bin
  VERBATIM)
set(rsrc_elves)
foreach(format elf32-little elf32-big elf64-little elf64-big)
  add_custom_command(OUTPUT ${rsrc_out}/${format}.elf
    COMMAND ${CMAKE_OBJCOPY} -I binary -O ${format} neutral.html ${rsrc_out}/${format}.o
    COMMAND ${CMAKE_OBJCOPY} -I ${format} -O ${format}
            --add-section=.rsrc=${rsrc_out}/languages.rsrc ${rsrc_out}/${format}.o ${rsrc_out}/${format}.elf
    DEPENDS ${rsrc_out}/languages.rsrc ${rsrc_tests}/fixtures/neutral.html
    WORKING_DIRECTORY ${rsrc_tests}/fixtures
    VERBATIM)
  list(APPEND rsrc_elves ${rsrc_out}/${format}.elf)
endforeach()
add_custom_target(resource_fixtures DEPENDS ${rsrc_elves})

lintaro_add_test(platform_resources_test
  SOURCES ${rsrc_tests}/resource_module_test.cpp
          ${rsrc_tests}/elf_damage_test.cpp
          ${rsrc_tests}/version_block_writer_test.cpp
          ${rsrc_tests}/rc_tool_test.cpp
  LIBS platform_resources)
add_dependencies(platform_resources_test resource_fixtures resource_probe lintaro_rc)
target_compile_definitions(platform_resources_test PRIVATE
  LINTARO_RESOURCE_FIXTURES="${rsrc_tests}/fixtures"
  LINTARO_RESOURCE_ELVES="${rsrc_out}"
  LINTARO_RESOURCE_PROBE="$<TARGET_FILE:resource_probe>"
  LINTARO_RC="$<TARGET_FILE:lintaro_rc>")
