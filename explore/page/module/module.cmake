# The page's WebAssembly module: the shared code of core/ and the counted sort,
# compiled a second time, by clang for wasm32-wasi, into sort_module.wasm,
# which embed.cmake puts into the page with the input panel.
#
# Custom commands rather than a sub-build: the module is the sources listed
# in module_sources (below) and one link with fixed flags, so a second CMake
# project (its own configure, its own cache and toolchain file to keep in
# step) would add more than it carries; here the module's sources are named
# once, next to the program's library, and each object rebuilds when its
# source or a header it includes changes (DEPFILE).
#
# Sets INSERTION_SORT_PAGE_MODULE to the module's path when it is built,
# empty when not: the toolchain is looked for at configure, and without it
# (or without esbuild, INSERTION_SORT_ESBUILD, which minifies the page that
# carries it) the page is written without its input panel. Binaryen's
# wasm-opt, where it is found, shrinks the module by a seventh.

option(INSERTION_SORT_INPUT_PANEL
  "Give the step-through page its input panel when clang can build its WebAssembly module" ON)
set(INSERTION_SORT_PAGE_MODULE "")
set(module_packages
  "clang, lld, wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32")

# Says whether the panel is built and why; "now" when the last configure of
# this build found otherwise, so that installing what was missing shows.
function(insertion_sort_tell_panel built why)
  if(built)
    set(state "built")
  else()
    set(state "left out")
  endif()
  set(now "")
  if(DEFINED INSERTION_SORT_PANEL_WAS AND NOT INSERTION_SORT_PANEL_WAS STREQUAL state)
    set(now "now ")
  endif()
  message(STATUS "The page's input panel is ${now}${state}: ${why}")
  set(INSERTION_SORT_PANEL_WAS "${state}" CACHE INTERNAL
    "Whether the last configure gave the page its input panel")
endfunction()

if(NOT INSERTION_SORT_INPUT_PANEL)
  insertion_sort_tell_panel(FALSE "INSERTION_SORT_INPUT_PANEL is OFF")
  return()
endif()

find_program(INSERTION_SORT_WASM_CXX NAMES clang++-14 clang++
  DOC "clang++ that builds the page's module for wasm32-wasi")
find_program(INSERTION_SORT_WASM_OPT wasm-opt DOC "binaryen's wasm-opt, which shrinks the page's module")
# Small rather than fast, but for the loops where the page spends its time
# (module_fast_sources below); link-time optimisation drops another 1.5 KB,
# and the module's own malloc and strerror (module_libc.cpp) 10 KB. The
# stack goes first in memory, below the data, so that overflowing it runs off
# the bottom of memory and traps instead of overwriting the data.
set(module_flags --target=wasm32-wasi -std=c++17 -Oz -flto -fno-exceptions -fno-rtti
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast)
if(INSERTION_SORT_WARNINGS_AS_ERRORS)
  list(APPEND module_flags -Werror)
endif()
set(module_link_flags --target=wasm32-wasi -flto -mexec-model=reactor -Wl,--strip-all
  -Wl,--stack-first)

if(NOT INSERTION_SORT_WASM_CXX)
  insertion_sort_tell_panel(FALSE "no clang++ found (it needs ${module_packages})")
  return()
endif()
if(NOT INSERTION_SORT_ESBUILD)
  insertion_sort_tell_panel(FALSE
    "no esbuild found (Debian's esbuild), which keeps the page that carries the module small")
  return()
endif()

# Whether that compiler builds and links a reactor using the standard library
# (wasi-libc, libc++, libc++abi, the builtins and wasm-ld all take part), and
# whether wasm-opt reads what it makes. Only a probe that works is kept, with
# the compiler, its flags and the wasm-opt it was made with: after a failure,
# the next configure asks again (once the missing package is installed, say),
# and a change of compiler or flags asks again too.
list(JOIN module_flags " " flags_text)
list(JOIN module_link_flags " " link_flags_text)
set(probe_key "${INSERTION_SORT_WASM_CXX} ${flags_text} ${link_flags_text} ${INSERTION_SORT_WASM_OPT}")
set(module_shrunk FALSE)
if(INSERTION_SORT_WASM_PROBED STREQUAL probe_key)
  if(INSERTION_SORT_WASM_OPT)
    set(module_shrunk TRUE)
  endif()
else()
  unset(INSERTION_SORT_WASM_PROBED CACHE)
  set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/module_probe)
  file(REMOVE_RECURSE ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp
    "#include <random>\n#include <string>\n#include <vector>\n"
    "extern \"C\" __attribute__((export_name(\"probe\"))) int probe(unsigned seed) {\n"
    "  std::mt19937 draw(seed);\n  std::vector<int> v(3, static_cast<int>(draw() % 7U));\n"
    "  return static_cast<int>(std::to_string(v[0]).size());\n}\n")
  execute_process(
    COMMAND ${INSERTION_SORT_WASM_CXX} ${module_flags} ${module_link_flags}
      ${probe_dir}/probe.cpp -o ${probe_dir}/probe.wasm
    RESULT_VARIABLE probe_status OUTPUT_VARIABLE probe_output ERROR_VARIABLE probe_output)
  if(NOT probe_status EQUAL 0)
    file(WRITE ${probe_dir}/probe.log "${probe_output}")
    string(CONCAT why "${INSERTION_SORT_WASM_CXX} does not build for wasm32-wasi "
      "(it needs ${module_packages}; ${probe_dir}/probe.log says why)")
    insertion_sort_tell_panel(FALSE "${why}")
    return()
  endif()
  set(shrink_works TRUE)
  if(INSERTION_SORT_WASM_OPT)
    execute_process(
      COMMAND ${INSERTION_SORT_WASM_OPT} -Oz ${probe_dir}/probe.wasm -o ${probe_dir}/probe.shrunk.wasm
      RESULT_VARIABLE shrink_status OUTPUT_VARIABLE shrink_output ERROR_VARIABLE shrink_output)
    if(shrink_status EQUAL 0)
      set(module_shrunk TRUE)
    else()
      file(WRITE ${probe_dir}/wasm-opt.log "${shrink_output}")
      set(shrink_works FALSE)
    endif()
  endif()
  if(shrink_works)
    set(INSERTION_SORT_WASM_PROBED "${probe_key}" CACHE INTERNAL
      "The compiler, flags and wasm-opt that built the page's module when last asked")
  endif()
endif()

set(module_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/page/module/sort_module.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/page/module/fast_paths.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/page/module/module_libc.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/value_reader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/quoting.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/generate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/page_record.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/pass_record.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/step_words.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/input_figures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/page/module/sweep_module.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sweep/sweep.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sweep/expectation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/growth_svg.cpp
  ${PROJECT_SOURCE_DIR}/sorting.cpp)
# The sources built with -Os instead of -Oz: those of the loops where the
# page spends its time: the Sort with its recorder, and the reading of the
# values typed (fast_paths.cpp, and value_reader.cpp and pass_record.cpp that
# it calls), and the experiment's sweep. -Oz neither rotates a loop nor keeps
# its counts out of memory: the Sort and the sweep took about 1.5 and 1.3
# times as long (bench/module_sort_timing.py, bench/experiment_timing.py),
# the reader and the recorder about 1.2 times for values already in order.
# -Os costs 8.4 KB of the module (3.7 KB of the page), most of it the
# sweep's; -O2 is no faster here, and larger.
set(module_fast_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/page/module/fast_paths.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/value_reader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/pass_record.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sweep/sweep.cpp)
# The include directories the program's libraries give the same sources.
set(module_includes -I${CMAKE_CURRENT_SOURCE_DIR}/core -I${CMAKE_CURRENT_SOURCE_DIR}/sweep
  -I${CMAKE_CURRENT_SOURCE_DIR}/pictures -I${CMAKE_CURRENT_SOURCE_DIR}/page/module
  -I${PROJECT_SOURCE_DIR})
# The flags of each source: module_flags, with -Os for the fast ones.
function(module_flags_of source out)
  set(flags ${module_flags})
  if(source IN_LIST module_fast_sources)
    list(TRANSFORM flags REPLACE "^-Oz$" "-Os")
  endif()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()
set(module_dir ${CMAKE_CURRENT_BINARY_DIR}/module)
file(MAKE_DIRECTORY ${module_dir})
set(module_objects "")
foreach(source IN LISTS module_sources)
  get_filename_component(name ${source} NAME_WE)
  set(object ${module_dir}/${name}.o)
  module_flags_of(${source} flags)
  add_custom_command(OUTPUT ${object}
    COMMAND ${INSERTION_SORT_WASM_CXX} ${flags} ${module_includes}
      -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Compiling ${name}.cpp for the page's module (wasm32-wasi)"
    VERBATIM)
  list(APPEND module_objects ${object})
endforeach()
# The module's compile commands, as CMake writes a build's, so that
# clang-tidy judges its code with the flags it is built with.
set(module_commands "[")
set(separator "")
foreach(source IN LISTS module_sources)
  get_filename_component(name ${source} NAME_WE)
  module_flags_of(${source} flags)
  set(arguments ${INSERTION_SORT_WASM_CXX} ${flags} ${module_includes}
    -c ${source} -o ${module_dir}/${name}.o)
  list(TRANSFORM arguments REPLACE "([\\\"])" "\\\\1")
  list(JOIN arguments "\", \"" arguments)
  string(APPEND module_commands "${separator}\n{\n  \"directory\": \"${module_dir}\",\n"
    "  \"arguments\": [\"${arguments}\"],\n  \"file\": \"${source}\"\n}")
  set(separator ",")
endforeach()
file(WRITE ${module_dir}/compile_commands.json "${module_commands}\n]\n")

set(module ${module_dir}/sort_module.wasm)
if(module_shrunk)
  set(linked ${module_dir}/sort_module.linked.wasm)
  add_custom_command(OUTPUT ${module}
    BYPRODUCTS ${linked}
    COMMAND ${INSERTION_SORT_WASM_CXX} ${module_link_flags} ${module_objects} -o ${linked}
    COMMAND ${INSERTION_SORT_WASM_OPT} -Oz ${linked} -o ${module}
    DEPENDS ${module_objects}
    COMMENT "Linking the page's module, sort_module.wasm, and shrinking it with wasm-opt"
    VERBATIM)
  set(shrunk_text "; ${INSERTION_SORT_WASM_OPT} shrinks it")
else()
  add_custom_command(OUTPUT ${module}
    COMMAND ${INSERTION_SORT_WASM_CXX} ${module_link_flags} ${module_objects} -o ${module}
    DEPENDS ${module_objects}
    COMMENT "Linking the page's module, sort_module.wasm"
    VERBATIM)
  if(INSERTION_SORT_WASM_OPT)
    string(CONCAT shrunk_text "; not shrunk: ${INSERTION_SORT_WASM_OPT} cannot read it "
      "(${CMAKE_CURRENT_BINARY_DIR}/module_probe/wasm-opt.log says why)")
  else()
    set(shrunk_text "; not shrunk: no wasm-opt found (Debian's binaryen)")
  endif()
endif()
add_custom_target(insertion_sort_page_module DEPENDS ${module})
set(INSERTION_SORT_PAGE_MODULE ${module})
string(CONCAT why "${INSERTION_SORT_WASM_CXX} builds its WebAssembly module${shrunk_text}; "
  "${INSERTION_SORT_ESBUILD} minifies the page")
insertion_sort_tell_panel(TRUE "${why}")
