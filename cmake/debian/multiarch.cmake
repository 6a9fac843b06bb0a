# Run by CPack on the finished Debian packages (CPACK_POST_BUILD_SCRIPTS):
# gives each package named in CPACK_INSERTION_SORT_MULTIARCH_SAME the control
# field "Multi-Arch: same", which CPack 3.25 has no variable for. dpkg-deb
# unpacks the package whole, its control files included, and builds it again
# from the same files with the field added after Architecture.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${deb}" NAME)
  string(REGEX REPLACE "_.*" "" package "${name}")
  if(NOT package IN_LIST CPACK_INSERTION_SORT_MULTIARCH_SAME)
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  if(control MATCHES "(^|\n)Multi-Arch:")
    message(FATAL_ERROR "${name} has a Multi-Arch field already")
  endif()
  string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)" "\\1\\2Multi-Arch: same\n" control
    "${control}")
  if(NOT control MATCHES "(^|\n)Multi-Arch: same\n")
    message(FATAL_ERROR "${name}: no Architecture field to put Multi-Arch after")
  endif()
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
