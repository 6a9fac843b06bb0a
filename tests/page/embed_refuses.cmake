# Runs explore/page/embed.cmake on the page's HTML with scripts and styles
# that hold what cannot stand inside their element, and expects each run to
# fail naming it; the same run with harmless text must succeed, so that a
# failure is the text's doing. What is judged is what the page carries: as
# written without esbuild, and with it (given ESBUILD) its output, in which
# comments are gone and "</script" in a string is written "<\/script".
#   cmake -DEMBED=embed.cmake -DHTML=page.html -DWORK=dir [-DESBUILD=esbuild]
#         -P embed_refuses.cmake

set(good_script "\"use strict\";\nconst less = 1 < 2;\n")
set(good_style "body { color: black; }\n")
file(MAKE_DIRECTORY ${WORK})
set(modes written)
if(ESBUILD)
  list(APPEND modes esbuild)
endif()

# Embeds the good script and style with the lines given added, in the mode
# given (written or esbuild, with its warnings errors when asked); expects
# the run to fail with a message holding expect_failure, or to succeed when
# that is empty.
function(embed mode what script style expect_failure)
  file(WRITE ${WORK}/script.js "${good_script}${script}\n")
  file(WRITE ${WORK}/style.css "${good_style}${style}\n")
  set(minifier "")
  if(mode STREQUAL "esbuild")
    set(minifier -DESBUILD=${ESBUILD} -DWARNINGS_AS_ERRORS=${ARGN})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DHTML=${HTML} -DSTYLES=${WORK}/style.css
      -DSCRIPTS=${WORK}/script.js -DOUT=${WORK}/page_assets.cpp ${minifier} -P ${EMBED}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  if(expect_failure)
    if(status EQUAL 0)
      message(FATAL_ERROR "embed.cmake (${mode}) took ${what}")
    endif()
    string(FIND "${error}" "${expect_failure}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "embed.cmake (${mode}) refused ${what} without saying "
        "${expect_failure}: ${error}")
    endif()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "embed.cmake (${mode}) refused ${what}: ${error}")
  endif()
endfunction()

# What a script or style holds, and what is refused when the page carries it
# as written and when it carries esbuild's output (empty: taken).
function(check what script style as_written minified)
  set(expected_written "")
  if(as_written)
    set(expected_written "'${as_written}'")
  endif()
  embed(written "${what}" "${script}" "${style}" "${expected_written}")
  if(ESBUILD)
    set(expected_minified "")
    if(minified)
      set(expected_minified "'${minified}'")
    endif()
    embed(esbuild "${what}" "${script}" "${style}" "${expected_minified}" OFF)
  endif()
endfunction()

check("a harmless script and style" "" "" "" "")
check("a script's string holding </script" "const text = \"</script>\";" "" "</script" "")
# An end tag in capitals ends the element too.
check("a script's comment holding </SCRIPT" "// </SCRIPT>" "" "</script" "")
check("a script's string holding <!--" "const text = \"<!--\";" "" "<!--" "<!--")
check("a script's string holding </style" "const text = \"</Style>\";" "" "</style" "</style")
check("a script's string holding @PAGE_DATA@" "const text = \"@PAGE_DATA@\";" "" "@PAGE_DATA@"
  "@PAGE_DATA@")
check("a style's comment holding </style" "" "/* </style> */" "</style" "")
check("a style's string holding </style" "" "a::after { content: \"</style>\"; }" "</style" "")
check("a style's string holding </script" "" "a::after { content: \"</script>\"; }" "</script"
  "</script")
check("a style's string holding <!--" "" "a::after { content: \"<!--\"; }" "<!--" "<!--")
check("a style's comment holding @PAGE_DATA@" "" "/* @PAGE_DATA@ */" "@PAGE_DATA@" "")
check("a style's string holding @PAGE_DATA@" "" "a::after { content: \"@PAGE_DATA@\"; }"
  "@PAGE_DATA@" "@PAGE_DATA@")

if(ESBUILD)
  # What esbuild cannot read fails the build; what it warns of (a CSS error
  # among them), where warnings are errors.
  embed(esbuild "a script esbuild cannot read" "const = 1;" "" "esbuild could not minify" OFF)
  set(warned_script "if (less == -0) { throw new Error(\"never\"); }")
  set(warned_style "a { color: red; ")
  foreach(warnings_are_errors OFF ON)
    set(expected "")
    if(warnings_are_errors)
      set(expected "esbuild warns")
    endif()
    embed(esbuild "a script esbuild warns of (warnings as errors: ${warnings_are_errors})"
      "${warned_script}" "" "${expected}" ${warnings_are_errors})
    embed(esbuild "a style esbuild warns of (warnings as errors: ${warnings_are_errors})"
      "" "${warned_style}" "${expected}" ${warnings_are_errors})
  endforeach()
endif()
