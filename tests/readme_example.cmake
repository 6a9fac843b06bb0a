# The example program the documents show is tests/consumer/sort_three.cpp,
# which the consumer gate builds and runs against the installed library, the
# package and the source tree. Each ```cpp block of README.md or docs/*.md that
# opens with the program's first line must be the whole program, as it is,
# and at least one must be there.
#   cmake -DSOURCE_DIR=<clone> -P tests/readme_example.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${SOURCE_DIR}/tests/consumer/sort_three.cpp" program)
string(FIND "${program}" "\n" first_end)
string(SUBSTRING "${program}" 0 ${first_end} first_line)
set(opening "```cpp\n${first_line}\n")
set(whole "```cpp\n${program}```\n")

file(GLOB documents "${SOURCE_DIR}/README.md" "${SOURCE_DIR}/docs/*.md")
set(shown 0)
foreach(document IN LISTS documents)
  file(READ "${document}" text)
  while(TRUE)
    string(FIND "${text}" "${opening}" at)
    if(at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${text}" ${at} -1 text)
    string(FIND "${text}" "${whole}" whole_at)
    if(NOT whole_at EQUAL 0)
      message(FATAL_ERROR "${document}: its example that opens with \"${first_line}\" is not "
        "tests/consumer/sort_three.cpp as it is: copy the file into the block")
    endif()
    math(EXPR shown "${shown} + 1")
    string(LENGTH "${opening}" skip)
    string(SUBSTRING "${text}" ${skip} -1 text)
  endwhile()
endforeach()
if(shown EQUAL 0)
  message(FATAL_ERROR "neither README.md nor docs/*.md shows tests/consumer/sort_three.cpp "
    "in a ```cpp block")
endif()
