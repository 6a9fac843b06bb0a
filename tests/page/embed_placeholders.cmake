# Runs explore/page/embed.cmake on the page's HTML, with a script and a style
# that hold no '@', without and with a module, and reads back the page it
# wrote: every placeholder must be gone whole, leaving no '@' of it behind;
# without the module the panel's markup goes with the lines its markers stood
# on, and with one the module is there, gzip-compressed, in base64, packed by
# CMake's zlib and, with ZOPFLI, by zopfli too: unpacked, the module again.
#   cmake -DEMBED=embed.cmake -DHTML=page.html -DWORK=dir [-DESBUILD=esbuild]
#         [-DZOPFLI=zopfli] -P embed_placeholders.cmake

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/script.js "\"use strict\";\nconst less = 1 < 2;\n")
file(WRITE ${WORK}/style.css "body { color: black; }\n")
# "sort", which the page carries gzip-compressed, in base64: a gzip stream
# with no time and no name (1f 8b 08 00, 00 00 00 00) begins "H4sIAAAAAAA".
file(WRITE ${WORK}/module.wasm "sort")
set(minifier "")
if(ESBUILD)
  set(minifier -DESBUILD=${ESBUILD})
endif()

# The lines of page.html round the panel: the one before its first marker and
# the one after its last, each marker on a line of its own.
file(READ ${HTML} html)
if(NOT html MATCHES "\n([^\n]*)\n@PANEL_BEGIN@\n")
  message(FATAL_ERROR "${HTML} has no line @PANEL_BEGIN@ of its own")
endif()
set(line_before "${CMAKE_MATCH_1}")
if(NOT html MATCHES "\n@PANEL_END@\n([^\n]*)\n")
  message(FATAL_ERROR "${HTML} has no line @PANEL_END@ of its own")
endif()
set(line_after "${CMAKE_MATCH_1}")

set(packers zlib)
if(ZOPFLI)
  list(APPEND packers zopfli)
endif()
find_program(BASE64 base64 REQUIRED)
find_program(GZIP gzip REQUIRED)
foreach(with_module FALSE ${packers})
  set(module "")
  if(with_module)
    set(module -DMODULE=${WORK}/module.wasm)
  endif()
  if(with_module STREQUAL "zopfli")
    list(APPEND module -DZOPFLI=${ZOPFLI})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DHTML=${HTML} -DSTYLES=${WORK}/style.css -DSCRIPTS=${WORK}/script.js
      -DOUT=${WORK}/page_assets.cpp ${module} ${minifier} -P ${EMBED}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "embed.cmake (module: ${with_module}) failed: ${error}")
  endif()
  # The page's text, in the C++ source that holds it, which has no '@' of its own.
  file(READ ${WORK}/page_assets.cpp source)
  string(FIND "${source}" "@" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${source}" ${at} 40 near)
    message(FATAL_ERROR "the page written (module: ${with_module}) keeps an '@': '${near}'")
  endif()
  string(FIND "${source}" "id=\"input-panel\"" panel)
  string(FIND "${source}" "id=\"sort-module\">H4sIAAAAAAA" module_text)
  if(with_module)
    if(panel EQUAL -1 OR module_text EQUAL -1)
      message(FATAL_ERROR "the page written with a module has no panel, or not the module")
    endif()
    string(REGEX MATCH "id=\"sort-module\">([^<]*)<" found "${source}")
    file(WRITE ${WORK}/module.base64 "${CMAKE_MATCH_1}")
    execute_process(COMMAND ${BASE64} -d ${WORK}/module.base64 COMMAND ${GZIP} -dc
      OUTPUT_VARIABLE unpacked RESULTS_VARIABLE statuses)
    if(NOT statuses STREQUAL "0;0" OR NOT unpacked STREQUAL "sort")
      message(FATAL_ERROR "the module packed by ${with_module} unpacks to '${unpacked}' "
        "(${statuses}), not 'sort'")
    endif()
  else()
    if(NOT panel EQUAL -1)
      message(FATAL_ERROR "the page written without a module keeps the panel's markup")
    endif()
    string(FIND "${source}" "${line_before}\n${line_after}\n" joined)
    if(joined EQUAL -1)
      message(FATAL_ERROR "the page written without a module does not go from '${line_before}' "
        "straight to '${line_after}'")
    endif()
  endif()
endforeach()
