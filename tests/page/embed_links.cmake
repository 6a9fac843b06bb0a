# Runs explore/page/embed.cmake without esbuild on modules written as the
# page's are, and on modules in the forms it does not read: the first must
# come out linked (no import line left, no `export`, one scope), each of the
# others refused naming what is wrong, so that a module esbuild would bundle
# but the linking would take wrongly never makes a page that fails only
# where esbuild is missing.
#   cmake -DEMBED=embed.cmake -DHTML=page.html -DWORK=dir -P embed_links.cmake

file(MAKE_DIRECTORY ${WORK}/run)
file(WRITE ${WORK}/style.css "body { color: black; }\n")

# Embeds the modules named (files in WORK, the entry point last); expects the
# run to fail with a message holding expect_failure, or to succeed when that
# is empty.
function(link what modules expect_failure)
  set(scripts "")
  foreach(module IN LISTS modules)
    list(APPEND scripts ${WORK}/${module})
  endforeach()
  list(JOIN scripts "|" scripts)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DHTML=${HTML} -DSTYLES=${WORK}/style.css "-DSCRIPTS=${scripts}"
      -DOUT=${WORK}/page_assets.cpp -P ${EMBED}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  # CMake breaks a message's lines where it likes.
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(expect_failure)
    if(status EQUAL 0)
      message(FATAL_ERROR "embed.cmake linked ${what}")
    endif()
    string(FIND "${error}" "${expect_failure}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "embed.cmake refused ${what} without saying '${expect_failure}': ${error}")
    endif()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "embed.cmake refused ${what}: ${error}")
  endif()
endfunction()

# Two modules importing each other, one from a folder below, and an entry.
file(WRITE ${WORK}/words.js "\"use strict\";\nexport const MINUS = \"\\u2212\";\n"
  "export function signed(n) {\n  return n < 0 ? MINUS + -n : String(n);\n}\n")
file(WRITE ${WORK}/run/clock.js "\"use strict\";\nimport { signed } from \"../words.js\";\n"
  "import { shown } from \"../main.js\";\nexport let ticks = 0;\n"
  "export function tick() {\n  ++ticks;\n  return signed(shown - ticks);\n}\n")
file(WRITE ${WORK}/main.js "\"use strict\";\nimport { tick, ticks } from \"./run/clock.js\";\n"
  "import \"./words.js\";\nexport const shown = 1;\ndocument.title = tick() + ticks;\n")
link("modules as the page's are written" "words.js;run/clock.js;main.js" "")
file(READ ${WORK}/page_script.js linked)
foreach(kept "export const MINUS" "import " "export ")
  string(FIND "${linked}" "\n${kept}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the linked script keeps '${kept}':\n${linked}")
  endif()
endforeach()
foreach(declared "const MINUS = " "function signed(n)" "let ticks = 0;" "function tick()"
  "const shown = 1;" "document.title = tick() + ticks;")
  string(FIND "${linked}" "\n${declared}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the linked script lacks '${declared}':\n${linked}")
  endif()
endforeach()

# What the linking does not read: a module holding the line given, after
# the three above.
function(refused what line message)
  file(WRITE ${WORK}/bad.js "\"use strict\";\n${line}\n")
  link("${what}" "words.js;run/clock.js;main.js;bad.js" "${message}")
endfunction()
refused("an import renamed" "import { tick as step } from \"./run/clock.js\";" "an import is read only")
refused("an import over two lines" "import {\n  tick,\n} from \"./run/clock.js\";" "an import is read only")
refused("a default import" "import clock from \"./run/clock.js\";" "an import is read only")
refused("a namespace import" "import * as clock from \"./run/clock.js\";" "an import is read only")
refused("a default export" "export default 1;" "an export is read only")
refused("an export list" "export { shown };" "an export is read only")
refused("a name another module declares" "function tick() {}" "declares tick, which a module before it")
refused("a module not in the list" "import { count } from \"./count.js\";" "count.js, which is not among")
