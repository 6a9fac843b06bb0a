# Writes the page's text into a C++ source file, run at build time:
#   cmake -DHTML=page.html "-DSCRIPTS=common.js|...|page.js" "-DSTYLES=page.css|..."
#         -DOUT=page_assets.cpp [-DMODULE=sort_module.wasm [-DZOPFLI=zopfli]]
#         [-DESBUILD=esbuild [-DWARNINGS_AS_ERRORS=ON]] -P embed.cmake
# The scripts are ES modules, listed each after the modules it imports; the
# last is the page's entry point, which imports the rest. Put together into
# one script, they go inside the HTML where it says @PAGE_SCRIPT@, and the
# styles, joined in their order, where it says @PAGE_STYLE@; their SHA-256
# digests, in base64 as a Content-Security-Policy writes them, go where it
# says @SCRIPT_HASH@ and @STYLE_HASH@: the browser runs exactly that style
# and that script and nothing else. The data go where it says @PAGE_DATA@, at
# run time.
#
# With ESBUILD, esbuild bundles the entry point and what it imports into one
# script, minified (a third of the sources' size: they keep their comments),
# and minifies the joined style. Without, the modules are linked here (see
# link_modules) and the page carries them as written. The joined style and
# the linked script are left next to OUT (page_style.css, page_script.js),
# for reading esbuild's and the browser's messages by.
#
# With a MODULE, the page has its input panel and its experiment: the markup
# between each pair of @PANEL_BEGIN@ and @PANEL_END@ stays, the module goes
# gzip-compressed, as text (text_from_hex), where it says @PAGE_MODULE@, and
# the policy lets the script compile WebAssembly ('wasm-unsafe-eval'); the
# panel's scripts and style are in the lists.
# Without one, that markup is left out and the page is the recording alone.

# CMake gives a digest, and a file's bytes, only in hex; coreutils (essential
# on Debian, so on every machine that builds this) spell those bytes in
# base64: `basenc --base16 -d` turns the hex back into bytes (it reads
# capitals only), and `base64 -w0` writes them on one line.
find_program(BASENC basenc REQUIRED)
find_program(BASE64 base64 REQUIRED)
function(base64_from_hex hex out)
  string(TOUPPER "${hex}" hex)
  set(hex_file "${OUT}.hex")
  file(WRITE "${hex_file}" "${hex}")
  execute_process(COMMAND "${BASENC}" --base16 -d "${hex_file}" COMMAND "${BASE64}" -w0
    OUTPUT_VARIABLE text ERROR_VARIABLE complaints COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${hex_file}")
  if(NOT complaints STREQUAL "")
    message(FATAL_ERROR "base64 of ${hex_file}: ${complaints}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The packed module as the page carries it, 20 bits in 3 bytes of UTF-8
# where base64 puts 18 (4.2 KB less for the module of today): the bytes'
# bits, first to last and each byte's highest first, read 20 at a time, and
# each such number v, below 2^20, written as one of
#   three digits of 91, the lowest first (v below 91^3 = 753571),
#   a digit and a wide character (753571 + digit + 91 * wide, below 925288),
#   a wide character and a digit (925288 + wide + 1887 * digit),
# where a digit, 0 to 90, is one of the characters from '!' to '~', in order,
# without '"', '<' and '@', and a wide character, 0 to 1886, one from U+00A1
# to U+07FF, two bytes of UTF-8. The bits left at the end, fewer than 20, go
# as one digit where 6 or fewer, as two digits (v below 91^2) where 13 or
# fewer, else as a whole number of 20, their last bits to spare zero. The
# text has no space, which a reader of the element may trim off its ends, no
# control character, nothing that could end the <script> element that holds
# it, begin a placeholder here or end the C++ raw string literal, and its
# characters all are single UTF-16 units. sort_module.js reads it back
# (packedBytes).
function(text_from_hex hex out)
  set(digits "")
  foreach(code RANGE 33 126)
    if(NOT code EQUAL 34 AND NOT code EQUAL 60 AND NOT code EQUAL 64)
      string(ASCII ${code} digit)
      string(APPEND digits "${digit}")
    endif()
  endforeach()
  set(wides "")
  foreach(code RANGE 161 2047)
    math(EXPR lead "0xc0 | (${code} >> 6)")
    math(EXPR trail "0x80 | (${code} & 0x3f)")
    string(ASCII ${lead} ${trail} wide)
    string(APPEND wides "${wide}")
  endforeach()
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(text "")
  set(held 0)
  set(bits 0)
  set(values "")
  foreach(byte IN LISTS bytes)
    math(EXPR held "(${held} << 8) | 0x${byte}")
    math(EXPR bits "${bits} + 8")
    if(bits GREATER_EQUAL 20)
      math(EXPR bits "${bits} - 20")
      math(EXPR value "${held} >> ${bits}")
      math(EXPR held "${held} & ((1 << ${bits}) - 1)")
      list(APPEND values "${value}/20")
    endif()
  endforeach()
  if(bits GREATER 13)
    math(EXPR value "${held} << (20 - ${bits})")
    list(APPEND values "${value}/20")
  elseif(bits GREATER 6)
    math(EXPR value "${held} << (13 - ${bits})")
    list(APPEND values "${value}/13")
  elseif(bits GREATER 0)
    math(EXPR value "${held} << (6 - ${bits})")
    list(APPEND values "${value}/6")
  endif()
  foreach(entry IN LISTS values)
    string(REGEX REPLACE "/.*" "" value "${entry}")
    if(entry MATCHES "/20$" AND value GREATER_EQUAL 925288)
      math(EXPR wide "2 * ((${value} - 925288) % 1887)")
      math(EXPR last "(${value} - 925288) / 1887")
      string(SUBSTRING "${wides}" ${wide} 2 wide)
      string(SUBSTRING "${digits}" ${last} 1 last)
      string(APPEND text "${wide}${last}")
    elseif(entry MATCHES "/20$" AND value GREATER_EQUAL 753571)
      math(EXPR first "(${value} - 753571) % 91")
      math(EXPR wide "2 * ((${value} - 753571) / 91)")
      string(SUBSTRING "${digits}" ${first} 1 first)
      string(SUBSTRING "${wides}" ${wide} 2 wide)
      string(APPEND text "${first}${wide}")
    else()
      # Digits, as many as the bits need: the lowest first.
      string(REGEX REPLACE ".*/" "" width "${entry}")
      set(count 3)
      if(width EQUAL 13)
        set(count 2)
      elseif(width EQUAL 6)
        set(count 1)
      endif()
      foreach(k RANGE 1 ${count})
        math(EXPR digit "${value} % 91")
        math(EXPR value "${value} / 91")
        string(SUBSTRING "${digits}" ${digit} 1 digit)
        string(APPEND text "${digit}")
      endforeach()
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(csp_hash text out)
  string(SHA256 hex "${text}")
  base64_from_hex("${hex}" base64)
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

# Without esbuild, the modules are linked here: put one after another, in
# the order given, into one function, with their import lines left out and
# `export` taken off their declarations. That holds because the page's
# modules are written so: each declares at its top level (a line that starts
# with function, const, let or class) only names no other module declares,
# which is checked here; each imports a name as its module declares it, with
# `import { a, b } from "./x.js";` or `import "./x.js";` on a line of its
# own; and each is listed after the modules whose top level it runs (where
# two import each other, only functions run later use the other's names).
# Any other form of import or export is refused, and so is an import of a
# module not in the list, which the build would not remake the page for.
# With esbuild too, so that a page that builds with it builds without.
function(link_modules list out)
  string(REPLACE "|" ";" files "${list}")
  set(listed "")
  foreach(file IN LISTS files)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND listed "${file}")
  endforeach()
  set(text "(function () {\n\"use strict\";\n")
  set(declared "")
  foreach(file IN LISTS listed)
    get_filename_component(folder "${file}" DIRECTORY)
    file(READ "${file}" source)
    set(source "\n${source}")
    # Its imports, each the line that says it.
    string(FIND "${source}" "\nimport " at)
    while(at GREATER_EQUAL 0)
      math(EXPR from "${at} + 1")
      string(SUBSTRING "${source}" ${from} -1 rest)
      string(FIND "${rest}" "\n" line_end)
      string(SUBSTRING "${rest}" 0 ${line_end} line)
      set(imported "")
      if(line MATCHES "^import (\\{[A-Za-z0-9_$, ]*\\} from )?\"([^\"]+)\";$")
        set(imported "${CMAKE_MATCH_2}")
      endif()
      if(imported STREQUAL "" OR line MATCHES " as ")
        message(FATAL_ERROR "${file}: without esbuild, an import is read only as "
          "import { a, b } from \"./x.js\"; on a line of its own: ${line}")
      endif()
      get_filename_component(imported "${imported}" ABSOLUTE BASE_DIR "${folder}")
      list(FIND listed "${imported}" found)
      if(found EQUAL -1)
        message(FATAL_ERROR "${file} imports ${imported}, which is not among the page's "
          "modules: ${list}")
      endif()
      string(REPLACE "\n${line}\n" "\n" source "${source}")
      string(FIND "${source}" "\nimport " at)
    endwhile()
    # Its exports, the keyword taken off.
    string(FIND "${source}" "\nexport " at)
    while(at GREATER_EQUAL 0)
      math(EXPR from "${at} + 8")
      string(SUBSTRING "${source}" ${from} 200 after)
      if(NOT after MATCHES "^(async function|function|const|let|class) ")
        string(REGEX REPLACE "\n.*" "" after "${after}")
        message(FATAL_ERROR "${file}: without esbuild, an export is read only before a "
          "function, const, let or class: export ${after}")
      endif()
      string(SUBSTRING "${source}" 0 ${at} before_export)
      string(SUBSTRING "${source}" ${from} -1 after_export)
      set(source "${before_export}\n${after_export}")
      string(FIND "${source}" "\nexport " at)
    endwhile()
    # The names its top level declares, none declared before.
    string(REGEX MATCHALL "\n(async function|function|const|let|class) [A-Za-z_$][A-Za-z0-9_$]*"
      names "${source}")
    foreach(name IN LISTS names)
      string(REGEX REPLACE ".* " "" name "${name}")
      list(FIND declared "${name}" seen)
      if(NOT seen EQUAL -1)
        message(FATAL_ERROR "${file} declares ${name}, which a module before it declares: "
          "without esbuild, the page's modules share one scope")
      endif()
      list(APPEND declared "${name}")
    endforeach()
    string(APPEND text "${source}\n")
  endforeach()
  string(APPEND text "})();\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Each file's text, joined in the order given, a line feed between two.
function(join_files list out)
  string(REPLACE "|" ";" files "${list}")
  set(text "")
  set(separator "")
  foreach(file IN LISTS files)
    file(READ "${file}" file_text)
    string(APPEND text "${separator}${file_text}")
    set(separator "\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Runs esbuild, minifying, with the arguments given (what it reads among
# them, or from the file `input` where that is not empty) and gives what it
# wrote; its warnings fail the build where warnings are errors. `what` names
# what it minifies in its messages.
function(run_esbuild what input out)
  set(reading "")
  if(NOT input STREQUAL "")
    set(reading INPUT_FILE "${input}")
  endif()
  execute_process(
    COMMAND "${ESBUILD}" ${ARGN} --minify --charset=utf8 --log-level=warning --color=false
    ${reading} OUTPUT_VARIABLE made ERROR_VARIABLE complaints RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "esbuild could not minify ${what}:\n${complaints}")
  elseif(NOT complaints STREQUAL "")
    if(WARNINGS_AS_ERRORS)
      message(FATAL_ERROR "esbuild warns of ${what}:\n${complaints}")
    endif()
    message(WARNING "esbuild warns of ${what}:\n${complaints}")
  endif()
  set(${out} "${made}" PARENT_SCOPE)
endfunction()

get_filename_component(work "${OUT}" DIRECTORY)
string(REPLACE "|" ";" script_files "${SCRIPTS}")
list(GET script_files -1 entry)
link_modules("${SCRIPTS}" script)
file(WRITE "${work}/page_script.js" "${script}")
if(ESBUILD)
  # Without tree shaking, what a module holds is carried even where nothing
  # uses it, so that the checks below see all the sources hold (the page's
  # modules hold nothing unused: its size is the same either way).
  run_esbuild("the page's script, bundled from ${entry}" "" script "${entry}" --bundle
    --format=iife --tree-shaking=false)
endif()
join_files("${STYLES}" style)
file(WRITE "${work}/page_style.css" "${style}")
if(ESBUILD)
  run_esbuild("the page's css (${work}/page_style.css)" "${work}/page_style.css" style
    --loader=css "--sourcefile=${work}/page_style.css")
endif()

file(READ "${HTML}" page)
string(REPLACE "|" " or " script_sources "${SCRIPTS}")
string(REPLACE "|" " or " style_sources "${STYLES}")
if(ESBUILD)
  set(script_sources "the page's script bundled from ${entry}")
  set(style_sources "the page's style minified from ${style_sources}")
endif()
set(policy_extra "")
string(FIND "${page}" "@PANEL_BEGIN@" panel_begin)
string(FIND "${page}" "@PANEL_END@" panel_end)
if(panel_begin LESS 0 OR panel_end LESS panel_begin)
  message(FATAL_ERROR "${HTML} has no @PANEL_BEGIN@ ... @PANEL_END@")
endif()
if(MODULE)
  # The module goes in gzip-compressed, half its size, and the page unpacks it
  # with the browser's DecompressionStream. With ZOPFLI, zopfli packs it, some
  # 5% smaller than zlib at its best (half a second's search, the same bytes
  # every time); without, the zlib CMake uses, at level 9. The header's time
  # is zero (RFC 1952: no time given), so the same module makes the same page:
  # zopfli writes it so, and CMake's is zeroed by hand, in the hex (`gzip -n`
  # would zero it, but packs the module some 450 bytes larger).
  set(packed "${OUT}.module.gz")
  if(ZOPFLI)
    execute_process(COMMAND "${ZOPFLI}" -c "${MODULE}" OUTPUT_FILE "${packed}"
      ERROR_VARIABLE complaints RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
      message(FATAL_ERROR "zopfli could not pack ${MODULE} (${status}):\n${complaints}")
    endif()
  else()
    file(ARCHIVE_CREATE OUTPUT "${packed}" PATHS "${MODULE}" FORMAT raw COMPRESSION GZip
      COMPRESSION_LEVEL 9)
  endif()
  file(READ "${packed}" module_hex HEX)
  file(REMOVE "${packed}")
  string(SUBSTRING "${module_hex}" 0 8 gzip_start)
  string(SUBSTRING "${module_hex}" 16 -1 gzip_rest)
  if(NOT gzip_start STREQUAL "1f8b0800")
    message(FATAL_ERROR "${MODULE} was not packed as gzip without a name: ${gzip_start}")
  endif()
  set(module_hex "${gzip_start}00000000${gzip_rest}")
  text_from_hex("${module_hex}" module_text)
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
# it is read, or would be taken for the place of the data: judged on what the
# page carries, after esbuild (which writes "</script" in a string as
# "<\/script" and drops comments).
foreach(embedded IN ITEMS style script)
  # HTML's tag names are read in any case.
  string(TOLOWER "${${embedded}}" lower)
  foreach(forbidden IN ITEMS "</script" "<!--" "</style" "@PAGE_DATA@")
    string(TOLOWER "${forbidden}" lower_forbidden)
    string(FIND "${lower}" "${lower_forbidden}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${${embedded}_sources} holds '${forbidden}', which cannot stand inside "
        "the page's ${embedded} element")
    endif()
  endforeach()
endforeach()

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
