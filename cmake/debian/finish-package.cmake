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

  # CPack packs the files with the modes they have here, and the copies above
  # keep the source tree's, which an archive from a forge or `git archive`
  # gives as 0664, while folders get whatever the umask leaves. Debian wants
  # 0644 for files and 0755 for programs and folders: the owner may write,
  # everyone may read, and only what was executable stays so.
  execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# CPack then says "CPACK_DEBIAN_PACKAGE_DEPENDS not set, the package will have
# no dependencies" of every package to which dpkg-shlibdeps adds none: here
# the development package, which holds no program or shared object.
message(STATUS "libinsertion-sort-dev depends on nothing, on purpose (headers, a static library "
  "and CMake files): CPack's line below that it will have no dependencies is about it")
