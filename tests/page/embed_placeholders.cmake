# Runs explore/page/embed.cmake on the page's HTML, with a script and a style
# that hold no '@', without and with a module, and reads back the page it
# wrote: every placeholder must be gone whole, leaving no '@' of it behind;
# without the module the panel's markup goes with the lines its markers stood
# on, and with one the module is there, gzip-compressed, as text of 13 bits in
# two characters (embed.cmake's text_from_hex, read back here as
# sort_module.js reads it), packed by CMake's zlib and, with ZOPFLI, by
# zopfli too: unpacked, the module again.
#   cmake -DEMBED=embed.cmake -DHTML=page.html -DWORK=dir [-DESBUILD=esbuild]
#         [-DZOPFLI=zopfli] -P embed_placeholders.cmake

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/script.js "\"use strict\";\nconst less = 1 < 2;\n")
file(WRITE ${WORK}/style.css "body { color: black; }\n")
# A module, which the page carries gzip-compressed: a gzip stream with no time
# and no name (1f 8b 08 00, 00 00 00 00), whose first 52 bits, 13 at a time
# 0x03f1 = 8 + 91 * 11, 0x0c20 = 10 + 91 * 34, 0 and 0, the text begins with:
# "*-", ",F", "!!" and "!!".

# The bytes, in hex, of the module's text in the page.
function(hex_from_text text out)
  set(digits "")
  foreach(code RANGE 33 126)
    if(NOT code EQUAL 34 AND NOT code EQUAL 60 AND NOT code EQUAL 64)
      string(ASCII ${code} digit)
      string(APPEND digits "${digit}")
    endif()
  endforeach()
  string(LENGTH "${text}" length)
  set(hex "")
  set(held 0)
  set(bits 0)
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${text}" ${at} 1 low)
    string(FIND "${digits}" "${low}" low)
    math(EXPR next "${at} + 1")
    if(next LESS length)
      string(SUBSTRING "${text}" ${next} 1 high)
      string(FIND "${digits}" "${high}" high)
      math(EXPR held "(${held} << 13) | (${low} + 91 * ${high})")
      math(EXPR bits "${bits} + 13")
    else()
      math(EXPR held "(${held} << 6) | ${low}")
      math(EXPR bits "${bits} + 6")
    endif()
    while(bits GREATER_EQUAL 8)
      math(EXPR bits "${bits} - 8")
      math(EXPR byte "(${held} >> ${bits}) | 0x100" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${byte}" 3 2 byte)
      string(APPEND hex "${byte}")
      math(EXPR held "${held} & ((1 << ${bits}) - 1)")
    endwhile()
    math(EXPR at "${at} + 2")
  endwhile()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()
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
find_program(BASENC basenc REQUIRED)
find_program(GZIP gzip REQUIRED)
# Each packer with modules of 1 to 13 bytes, none repeated, which it packs
# into as many lengths in a row: their bits, counted in 13s, leave each
# number of bits over, 0 to 12, at one length or another.
set(runs FALSE)
foreach(packer IN LISTS packers)
  foreach(length RANGE 1 13)
    list(APPEND runs "${packer}/${length}")
  endforeach()
endforeach()
foreach(run IN LISTS runs)
  set(module "")
  set(with_module FALSE)
  if(run)
    string(REGEX REPLACE "/.*" "" with_module "${run}")
    string(REGEX REPLACE ".*/" "" length "${run}")
    string(SUBSTRING "insortedblack" 0 ${length} module_bytes)
    file(WRITE ${WORK}/module.wasm "${module_bytes}")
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
  string(FIND "${source}" "id=\"sort-module\">*-,F!!!!" module_text)
  if(with_module)
    if(panel EQUAL -1 OR module_text EQUAL -1)
      message(FATAL_ERROR "the page written with a module has no panel, or not the module")
    endif()
    string(REGEX MATCH "id=\"sort-module\">([^<]*)<" found "${source}")
    hex_from_text("${CMAKE_MATCH_1}" packed)
    string(TOUPPER "${packed}" packed)
    # Not a byte more or less: a gzip stream ends with its length, in 4 bytes
    # from the lowest, which gzip's reading does not see past trailing zeros.
    math(EXPR size_end "0x100 | ${length}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${size_end}" 3 2 size_end)
    string(TOUPPER "${size_end}000000" size_end)
    if(NOT packed MATCHES "${size_end}$")
      message(FATAL_ERROR "the module packed by ${with_module} comes back from the page's text as "
        "${packed}, which does not end with its length ${size_end}")
    endif()
    file(WRITE ${WORK}/module.hex "${packed}")
    execute_process(COMMAND ${BASENC} --base16 -d ${WORK}/module.hex COMMAND ${GZIP} -dc
      OUTPUT_VARIABLE unpacked RESULTS_VARIABLE statuses)
    if(NOT statuses STREQUAL "0;0" OR NOT unpacked STREQUAL module_bytes)
      message(FATAL_ERROR "the module packed by ${with_module} unpacks to '${unpacked}' "
        "(${statuses}), not '${module_bytes}'")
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
