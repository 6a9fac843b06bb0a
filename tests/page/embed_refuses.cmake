# Runs explore/page/embed.cmake on the page's HTML with scripts and styles
# that hold what cannot stand inside their element, and expects each run to
# fail naming it; the same run with harmless text must succeed, so that a
# failure is the text's doing.
#   cmake -DEMBED=embed.cmake -DHTML=page.html -DWORK=dir -P embed_refuses.cmake

set(good_script "\"use strict\";\nconst less = 1 < 2;\n")
set(good_style "body { color: black; }\n")
file(MAKE_DIRECTORY ${WORK})

function(embed what script style expect_failure)
  file(WRITE ${WORK}/script.js "${script}")
  file(WRITE ${WORK}/style.css "${style}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DHTML=${HTML} -DSTYLE=${WORK}/style.css
      -DSCRIPT=${WORK}/script.js -DOUT=${WORK}/page_assets.cpp -P ${EMBED}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  if(expect_failure)
    if(status EQUAL 0)
      message(FATAL_ERROR "embed.cmake took ${what}")
    endif()
    string(FIND "${error}" "'${expect_failure}'" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "embed.cmake refused ${what} without naming it: ${error}")
    endif()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "embed.cmake refused ${what}: ${error}")
  endif()
endfunction()

embed("a harmless script and style" "${good_script}" "${good_style}" "")
foreach(bad IN ITEMS "</script" "<!--" "@PAGE_DATA@")
  embed("a script holding ${bad}" "${good_script}const text = \"${bad}>\";\n" "${good_style}"
    "${bad}")
endforeach()
# An end tag in capitals ends the element too.
embed("a script holding </SCRIPT" "${good_script}// </SCRIPT>\n" "${good_style}" "</script")
foreach(bad IN ITEMS "</style" "</script" "<!--" "@PAGE_DATA@")
  embed("a style holding ${bad}" "${good_script}" "${good_style}/* ${bad}> */\n" "${bad}")
endforeach()
