# Configures the project again and again with a stand-in for the module's
# clang++ that fails until a file says it works (as when a missing package is
# then installed), and reads what each configure says of the page's input
# panel and how often it asked the compiler: a failed probe is asked again
# next time, a probe that worked is kept until the compiler's flags change,
# and a configure that finds otherwise than the last says "now".
#   cmake -DSOURCE_DIR=<clone> -DWORK=<dir> -DGENERATOR=<name> -P panel_probe.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The compiler: logs each call; without the file "works", fails as clang++
# does without wasi-libc; with it, writes the file named after -o.
file(WRITE ${WORK}/fake-clang++ [=[#!/bin/sh
here=$(dirname "$0")
echo "$*" >>"$here/compiler-calls"
if [ ! -e "$here/works" ]; then
  echo "wasm-ld: error: cannot open crt1-reactor.o: No such file or directory" >&2
  exit 1
fi
while [ $# -gt 0 ]; do
  if [ "$1" = -o ]; then : >"$2"; fi
  shift
done
]=])
# wasm-opt: copies its input (the argument after -Oz) to the file named after -o.
file(WRITE ${WORK}/fake-wasm-opt [=[#!/bin/sh
cp "$2" "$4"
]=])
# esbuild is not run at configure.
file(WRITE ${WORK}/fake-esbuild "#!/bin/sh\nexit 1\n")
foreach(tool fake-clang++ fake-wasm-opt fake-esbuild)
  file(CHMOD ${WORK}/${tool} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

set(probes 0)
# Configures with the further arguments; expects the panel's line to start
# with `says` and the compiler to have been asked `asked` more times (0 or 1).
function(configure says asked)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK}/build -G ${GENERATOR}
      -DINSERTION_SORT_BUILD_TESTS=OFF -DINSERTION_SORT_BUILD_BENCHMARKS=OFF
      -DINSERTION_SORT_INSTALL=OFF -DINSERTION_SORT_WASM_CXX=${WORK}/fake-clang++
      -DINSERTION_SORT_WASM_OPT=${WORK}/fake-wasm-opt -DINSERTION_SORT_ESBUILD=${WORK}/fake-esbuild
      ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure failed:\n${out}")
  endif()
  if(NOT out MATCHES "-- (The page's input panel is [^\n]*)")
    message(FATAL_ERROR "configure said nothing of the input panel:\n${out}")
  endif()
  set(line "${CMAKE_MATCH_1}")
  string(FIND "${line}" "${says}" found)
  if(NOT found EQUAL 0)
    message(FATAL_ERROR "configure said \"${line}\", not \"${says}...\"")
  endif()
  set(calls 0)
  if(EXISTS ${WORK}/compiler-calls)
    file(STRINGS ${WORK}/compiler-calls call_lines)
    list(LENGTH call_lines calls)
  endif()
  math(EXPR new "${calls} - ${probes}")
  if(NOT new EQUAL asked)
    message(FATAL_ERROR "configure asked the compiler ${new} times, not ${asked}: \"${line}\"")
  endif()
  set(probes ${calls} PARENT_SCOPE)
  message(STATUS "${line}")
endfunction()

set(fails "The page's input panel is left out: ${WORK}/fake-clang++ does not build")
configure("${fails}" 1)
# Failed once, asked again: nothing was kept of the failure.
configure("${fails}" 1)
file(TOUCH ${WORK}/works)
configure("The page's input panel is now built: ${WORK}/fake-clang++ builds" 1)
# Kept: not asked again, and no longer news.
configure("The page's input panel is built: " 0)
# Other flags for the module's compiler: asked again.
configure("The page's input panel is built: " 1 -DINSERTION_SORT_WARNINGS_AS_ERRORS=ON)
configure("The page's input panel is built: " 0 -DINSERTION_SORT_WARNINGS_AS_ERRORS=ON)
file(REMOVE ${WORK}/works)
configure("The page's input panel is now left out: ${WORK}/fake-clang++ does not build" 1
  -DINSERTION_SORT_WARNINGS_AS_ERRORS=OFF)
file(REMOVE_RECURSE ${WORK})
