# Run by CPack on the staged files of the Debian packages, before packing
# (CPACK_PRE_BUILD_SCRIPTS). Each component is staged in a folder of its own,
# <staging>/<component>/usr. Debian wants in every package its licence as
# /usr/share/doc/<package>/copyright and the source's changelog beside it,
# and the changelog and the manual pages compressed with gzip -9n (no name or
# time stamp, so rebuilds are identical).
set(source_dir "${CPACK_INSERTION_SORT_SOURCE_DIR}")
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(package "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}")
  if(NOT package OR NOT IS_DIRECTORY "${staged}")
    message(FATAL_ERROR "component ${component}: no package name, or nothing staged in ${staged}")
  endif()

  set(doc_dir "${staged}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc_dir}")
  # The programs' package installs the licence with its documents; the
  # development package has no documents of its own.
  if(EXISTS "${doc_dir}/LICENSE")
    file(RENAME "${doc_dir}/LICENSE" "${doc_dir}/copyright")
  else()
    file(COPY_FILE "${source_dir}/LICENSE" "${doc_dir}/copyright")
  endif()
  file(COPY_FILE "${source_dir}/cmake/debian/changelog" "${doc_dir}/changelog")

  file(GLOB_RECURSE manual_pages "${staged}/*.[1-9]")
  list(FILTER manual_pages INCLUDE REGEX "/man/man[1-9]/[^/]+$")
  foreach(file IN LISTS manual_pages ITEMS "${doc_dir}/changelog")
    execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
