# Writes the page's text into a C++ source file, run at build time:
#   cmake -DHTML=page.html -DSTYLE=page.css -DSCRIPT=page.js -DOUT=page_assets.cpp
#         [-DMODULE=sort_module.wasm "-DPANEL_SCRIPTS=sort_module.js|input_panel.js"
#          "-DPANEL_STYLE=input_panel.css|experiment.css"]
#         -P embed.cmake
# The style and the script go inside the HTML where it says @PAGE_STYLE@ and
# @PAGE_SCRIPT@, byte for byte, and their SHA-256 digests, in base64 as a
# Content-Security-Policy writes them, where it says @STYLE_HASH@ and
# @SCRIPT_HASH@: the browser runs exactly that style and that script and
# nothing else. The data go where it says @PAGE_DATA@, at run time.
#
# With a MODULE, the page has its input panel and its experiment: the markup
# between each pair of @PANEL_BEGIN@ and @PANEL_END@ stays, the module goes
# in base64 where it says @PAGE_MODULE@, the panel's scripts follow page.js in
# the same script, their styles page.css, and the policy lets that script
# compile WebAssembly ('wasm-unsafe-eval'). Without one, that markup is left
# out and the page is the recording alone.

# CMake computes the digest but writes it only in hex; this spells those
# bytes in base64 (RFC 4648).
function(base64_from_hex hex out)
  # Cut into pieces of 6000 digits first, so that taking each group of six
  # copies a short string, not the whole module's hex.
  string(LENGTH "${hex}" whole)
  set(text "")
  set(from 0)
  while(from LESS whole)
    string(SUBSTRING "${hex}" ${from} 6000 piece)
    base64_from_short_hex("${piece}" piece_text)
    string(APPEND text "${piece_text}")
    math(EXPR from "${from} + 6000")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(base64_from_short_hex hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(text "")
  set(at 0)
  while(at LESS length)
    # Three bytes (six hex digits) at a time, the last group padded with zeros.
    math(EXPR left "${length} - ${at}")
    set(take 6)
    if(left LESS 6)
      set(take ${left})
    endif()
    string(SUBSTRING "${hex}" ${at} ${take} group)
    math(EXPR pad "6 - ${take}")
    string(REPEAT "0" ${pad} zeros)
    math(EXPR bits "0x${group}${zeros}")
    math(EXPR bytes "${take} / 2")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${bits} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 letter)
      string(APPEND text "${letter}")
    endforeach()
    # One byte gives two letters, two bytes three; '=' stands for the rest.
    if(bytes EQUAL 1)
      string(REGEX REPLACE "..$" "==" text "${text}")
    elseif(bytes EQUAL 2)
      string(REGEX REPLACE ".$" "=" text "${text}")
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(csp_hash text out)
  string(SHA256 hex "${text}")
  base64_from_hex("${hex}" base64)
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

file(READ "${HTML}" page)
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)
set(script_sources "${SCRIPT}")
set(policy_extra "")
string(FIND "${page}" "@PANEL_BEGIN@" panel_begin)
string(FIND "${page}" "@PANEL_END@" panel_end)
if(panel_begin LESS 0 OR panel_end LESS panel_begin)
  message(FATAL_ERROR "${HTML} has no @PANEL_BEGIN@ ... @PANEL_END@")
endif()
if(MODULE)
  string(REPLACE "|" ";" panel_scripts "${PANEL_SCRIPTS}")
  foreach(panel_script IN LISTS panel_scripts)
    file(READ "${panel_script}" panel_text)
    string(APPEND script "\n${panel_text}")
    list(APPEND script_sources "${panel_script}")
  endforeach()
  string(REPLACE "|" ";" panel_styles "${PANEL_STYLE}")
  foreach(panel_style_file IN LISTS panel_styles)
    file(READ "${panel_style_file}" panel_style)
    string(APPEND style "${panel_style}")
  endforeach()
  file(READ "${MODULE}" module_hex HEX)
  base64_from_hex("${module_hex}" module_text)
  string(REPLACE "@PANEL_BEGIN@" "" page "${page}")
  string(REPLACE "@PANEL_END@" "" page "${page}")
  set(policy_extra " 'wasm-unsafe-eval'")
else()
  # Every part between a pair of markers, and the line the markers stood on.
  while(panel_begin GREATER_EQUAL 0)
    math(EXPR panel_after "${panel_end} + 11")
    string(SUBSTRING "${page}" 0 ${panel_begin} before_panel)
    string(SUBSTRING "${page}" ${panel_after} -1 after_panel)
    string(REGEX REPLACE "\n$" "" before_panel "${before_panel}")
    set(page "${before_panel}${after_panel}")
    string(FIND "${page}" "@PANEL_BEGIN@" panel_begin)
    string(FIND "${page}" "@PANEL_END@" panel_end)
    if(panel_begin GREATER_EQUAL 0 AND panel_end LESS panel_begin)
      message(FATAL_ERROR "${HTML} has a @PANEL_BEGIN@ without its @PANEL_END@")
    endif()
  endwhile()
  set(module_text "")
endif()

# Put inside a <script> or <style> element, these would end it or change how
# it is read, or would be taken for the place of the data.
foreach(embedded IN ITEMS style script)
  # HTML's tag names are read in any case.
  string(TOLOWER "${${embedded}}" lower)
  foreach(forbidden IN ITEMS "</script" "<!--" "</style" "@PAGE_DATA@")
    string(TOLOWER "${forbidden}" lower_forbidden)
    string(FIND "${lower}" "${lower_forbidden}" found)
    if(NOT found EQUAL -1)
      if(embedded STREQUAL "style")
        set(sources "${STYLE}")
      else()
        string(REPLACE ";" " or " sources "${script_sources}")
      endif()
      message(FATAL_ERROR "${sources} holds '${forbidden}', which cannot stand inside the page's "
        "${embedded} element")
    endif()
  endforeach()
endforeach()

# The page carries the script without the lines that are only comments and
# without any line's indentation, and the style without indentation and
# comments: a quarter of their size, which keeps the page with its module
# within 96 KB. The commented sources are the files this reads. Only whole
# comment lines of the script go, so no string or expression is touched (a
# "//" inside a line stays); the style has no strings that hold "/*".
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" script "${script}")
string(REGEX REPLACE "\n[ \t]+" "\n" script "${script}")
string(REGEX REPLACE "\n[ \t]+" "\n" style "${style}")
# And the style's comments, which CSS cannot have inside a string of ours.
set(bare_style "")
string(FIND "${style}" "/*" opening)
while(NOT opening EQUAL -1)
  string(SUBSTRING "${style}" 0 ${opening} before)
  string(APPEND bare_style "${before}")
  math(EXPR after_opening "${opening} + 2")
  string(SUBSTRING "${style}" ${after_opening} -1 style)
  string(FIND "${style}" "*/" closing)
  if(closing EQUAL -1)
    message(FATAL_ERROR "${STYLE} has a comment that does not end")
  endif()
  math(EXPR after_closing "${closing} + 2")
  string(SUBSTRING "${style}" ${after_closing} -1 style)
  string(FIND "${style}" "/*" opening)
endwhile()
set(style "${bare_style}${style}")

csp_hash("${style}" style_hash)
csp_hash("${script}" script_hash)
string(REPLACE "@STYLE_HASH@" "${style_hash}" page "${page}")
string(REPLACE "@SCRIPT_HASH@" "${script_hash}${policy_extra}" page "${page}")
# The hashes first: the style and script are put in as they are, whatever they hold.
string(REPLACE "@PAGE_MODULE@" "${module_text}" page "${page}")
string(REPLACE "@PAGE_STYLE@" "${style}" page "${page}")
string(REPLACE "@PAGE_SCRIPT@" "${script}" page "${page}")

string(FIND "${page}" "@PAGE_DATA@" at)
if(at LESS 0)
  message(FATAL_ERROR "${HTML} has no @PAGE_DATA@")
endif()
string(SUBSTRING "${page}" 0 ${at} before)
math(EXPR after_at "${at} + 11")
string(SUBSTRING "${page}" ${after_at} -1 after)

# Raw string literals hold the text as it is; the delimiter must not occur in it.
set(delimiter "page_text")
string(FIND "${page}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "the page's text holds the raw string delimiter ${delimiter}")
endif()
file(WRITE "${OUT}.new"
  "// Made by explore/page/embed.cmake from explore/page/: edit those files, not this one.\n"
  "#include \"page_assets.h\"\n\n"
  "const char* const kPageBeforeData = R\"${delimiter}(${before})${delimiter}\";\n\n"
  "const char* const kPageAfterData = R\"${delimiter}(${after})${delimiter}\";\n")
# Left untouched when nothing changed, so that nothing is rebuilt for it.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
