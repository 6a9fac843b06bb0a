# Run by CPack on the staged files of the Debian package, before packing
# (CPACK_PRE_BUILD_SCRIPTS): Debian wants the licence as
# /usr/share/doc/<package>/copyright, and the changelog and the manual pages
# compressed with gzip -9n (no name or time stamp, so rebuilds are identical).
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc_dir "${staged}/${CPACK_INSERTION_SORT_DOCDIR}")
if(NOT EXISTS "${doc_dir}/LICENSE")
  message(FATAL_ERROR "the staged package has no ${doc_dir}/LICENSE")
endif()
file(RENAME "${doc_dir}/LICENSE" "${doc_dir}/copyright")
file(COPY_FILE "${CPACK_INSERTION_SORT_SOURCE_DIR}/cmake/debian/changelog" "${doc_dir}/changelog")

file(GLOB_RECURSE manual_pages "${staged}/*.[1-9]")
list(FILTER manual_pages INCLUDE REGEX "/man/man[1-9]/[^/]+$")
foreach(file IN LISTS manual_pages ITEMS "${doc_dir}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
