# Builds a copy of the project, then makes each kind of edit a developer
# makes between two builds (an input of the page touched or edited, a
# header of the module's sources touched) and builds twice: the first build
# must run something, the second nothing, for a build that does the same
# work again every time never settles.
#   cmake -DSOURCE_DIR=<clone> -DWORK=<dir> -DGENERATOR=<name> [-DCONFIGURE=<args|...>]
#         -P settles.cmake
# CONFIGURE holds further configure arguments, joined with '|'.

file(REMOVE_RECURSE ${WORK})
set(source ${WORK}/source)
set(build ${WORK}/build)
file(MAKE_DIRECTORY ${source})

# The source tree without git's folder, the browser tests' npm packages and
# the build trees: the folder this test works in, and those named build* (as
# .gitignore has them) or holding a CMakeCache.txt.
file(GLOB entries LIST_DIRECTORIES true ${SOURCE_DIR}/* ${SOURCE_DIR}/.[a-z]*)
foreach(entry IN LISTS entries)
  get_filename_component(name ${entry} NAME)
  string(FIND "${WORK}/" "${entry}/" holds_work)
  if(NOT name STREQUAL ".git" AND NOT name MATCHES "^build" AND NOT holds_work EQUAL 0
     AND NOT EXISTS ${entry}/CMakeCache.txt)
    file(COPY ${entry} DESTINATION ${source} PATTERN node_modules EXCLUDE)
  endif()
endforeach()

string(REPLACE "|" ";" configure "${CONFIGURE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DINSERTION_SORT_BUILD_TESTS=OFF -DINSERTION_SORT_BUILD_BENCHMARKS=OFF
    -DINSERTION_SORT_INSTALL=OFF ${configure}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the copy failed:\n${out}")
endif()
string(FIND "${out}" "The page's input panel is built" found)
if(found EQUAL -1)
  set(panel FALSE)
  message(STATUS "The copy is built without the page's input panel: its module is not tried")
else()
  set(panel TRUE)
endif()

# Two compilers at a time, since CTest runs other tests beside this one.
set(jobs 2)

# Builds the copy; sets ran to the lines of the commands the build ran (each
# command's line starts with its progress, "[ 50%]" or "[3/7]"), and out to
# all it printed.
macro(build_copy)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --parallel ${jobs}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "building the copy failed:\n${out}")
  endif()
  string(REGEX MATCHALL "(^|\n)\\[[ 0-9/%]+\\] [^\n]*" ran "${out}")
  list(FILTER ran EXCLUDE REGEX "\\] Built target ")
endmacro()

# Why the build would run something again, in the generator's words.
function(say_why)
  if(GENERATOR MATCHES "Ninja")
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} -- -n -d explain
      OUTPUT_VARIABLE why ERROR_VARIABLE why)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} -- -n --debug=b
      OUTPUT_VARIABLE why ERROR_VARIABLE why)
  endif()
  message("What the build found out of date:\n${why}")
endfunction()

# Builds twice after the edit said by what: the second build must run nothing.
function(edited what)
  build_copy()
  if(NOT ran)
    message(FATAL_ERROR "after ${what}, the build ran nothing, so the edit went unseen:\n${out}")
  endif()
  build_copy()
  if(ran)
    say_why()
    message(FATAL_ERROR "after ${what}, the second build still ran:\n${ran}")
  endif()
  message(STATUS "After ${what}, the second build runs nothing")
endfunction()

edited("the first build")
if(panel)
  file(TOUCH ${build}/explore/module/sort_module.wasm)
  edited("touching the page's module, sort_module.wasm")
endif()
file(APPEND ${source}/explore/page/page.js "// A comment, which the page does not carry.\n")
edited("a comment added to page.js")
file(APPEND ${source}/explore/page/page.css "/* A comment, which the page does not carry. */\n")
edited("a comment added to page.css")
file(TOUCH ${source}/explore/core/value_reader.h)
edited("touching explore/core/value_reader.h")
file(REMOVE_RECURSE ${WORK})
