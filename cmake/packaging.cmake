# The Debian package, made from the install rules by CPack:
#   cpack --config build/CPackConfig.cmake -G DEB -B build/package
# It holds what `cmake --install` installs, under /usr.

set(CPACK_PACKAGE_NAME insertion-sort)  # Debian package names take no underscore
set(CPACK_PACKAGE_VENDOR "The insertion_sort authors")
set(CPACK_PACKAGE_CONTACT "The insertion_sort authors <insertion-sort@users.noreply.example.org>"
  CACHE STRING "The package's maintainer field: Name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "counted insertion sort: two programs for learners, and a library")
set(CPACK_PACKAGE_DESCRIPTION "\
A console program, insertion-sort-practice, that shows exactly how much work
insertion sort does: it draws twelve values from 1 to 12, sorts them into
non-increasing order with an insertion sort that counts every comparison and
every element write, and sets the two counts beside reference figures.
.
A second program, insertion-sort-explore, sorts values you type, pipe in or
generate (best, worst and typical cases), lists the array after every pass,
and can draw the passes as an SVG picture.
.
The counted sort is also included as a small static library with its header
(<insertion_sort/sorting.h>) and a CMake package, insertion_sort, for use
from other programs.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # insertion-sort_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies the installed binaries really have, as dpkg-shlibdeps
# reads them: the shared C and C++ runtimes the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# What Debian asks of every package beyond the installed files (a copyright
# file, a compressed changelog and compressed manual pages), done on the
# staged files just before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/finish-package.cmake)
set(CPACK_INSERTION_SORT_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_INSERTION_SORT_DOCDIR ${CMAKE_INSTALL_DOCDIR})

# The changelog's newest entry names the version the package is given.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^insertion-sort \\(${PROJECT_VERSION}\\) ")
  message(WARNING "cmake/debian/changelog has no entry for ${PROJECT_VERSION} at the top: "
    "add one before making a package")
endif()

include(CPack)
