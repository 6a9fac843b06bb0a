# The Debian packages, made from the install rules by CPack in one run:
#   cpack --config build/CPackConfig.cmake -G DEB -B build/package
# One package per install component, split as Debian splits a program and a
# library: insertion-sort (the programs, their manual pages and the
# documents) and libinsertion-sort-dev (the headers, the static library and
# the CMake package files). Each holds what `cmake --install --component`
# installs of its component, under /usr.

set(CPACK_PACKAGE_NAME insertion-sort)  # Debian package names take no underscore
set(CPACK_PACKAGE_VENDOR "The insertion_sort authors")
set(CPACK_PACKAGE_CONTACT "The insertion_sort authors <insertion-sort@users.noreply.example.org>"
  CACHE STRING "The packages' maintainer field: Name <address>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <package>_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Both are built from one source, whose changelog they carry.
set(CPACK_DEBIAN_PACKAGE_SOURCE insertion-sort)
# The dependencies the packaged binaries really have, as dpkg-shlibdeps reads
# them: the shared C and C++ runtimes the programs link. The development
# package holds no shared object or program, so it depends on nothing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each package's description is its own, its first line the synopsis. CPack
# would put a summary common to all packages in front of each (the project's
# DESCRIPTION by default); an empty one leaves the descriptions as they are.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME insertion-sort)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "\
programs that show how much work insertion sort does
insertion-sort-practice draws twelve values from 1 to 12, sorts them into
non-increasing order with an insertion sort that counts every comparison and
every element write, and sets the two counts beside reference figures such as
N(N-1)/2, the worst case.
.
insertion-sort-explore sorts values given as arguments, read from standard
input or generated in a chosen shape (random, in order, reversed, all equal,
few distinct values), lists the array after every pass or tells every
compare and placement with the counts so far, counts the input's inversions,
draws the passes as an SVG picture, and writes a self-contained web page that
plays the sort step by step. Its sweep mode runs the doubling experiment:
the fewest, mean and most compares and swaps of many draws per size, beside
their exact expectation, as a table, CSV or a picture of their growth.
.
Both are meant for learners and teachers of algorithms. The routines they use
are in the package libinsertion-sort-dev.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libinsertion-sort-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "\
counted insertion sort for C++ programs (static library)
A small C++17 library with an insertion sort into non-increasing order that
counts every comparison and every element write in two global counters, and
helpers to list an array and to check its order. The routines work on plain
int arrays, allocate nothing and throw nothing.
.
This package holds the headers <insertion_sort/sorting.h>,
<insertion_sort/observed_sort.h> (the same sort telling an observer of every
step) and <insertion_sort/counts_since.h> (what the counters counted since a
moment, exact across their wrap), the static library libinsertion_sort.a
(position-independent, so that it links into shared libraries too) and the
CMake package files: find_package(insertion_sort CONFIG) gives the target
insertion_sort::sorting.")
# The library and the CMake package files are under /usr/lib/<triplet>, and
# the headers and documents are the same on every architecture, so the
# package of each architecture installs beside the others': Multi-Arch: same,
# added to the finished package (CPack 3.25 cannot write that field).
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/multiarch.cmake)
set(CPACK_INSERTION_SORT_MULTIARCH_SAME libinsertion-sort-dev)

# What Debian asks of every package beyond the installed files (a copyright
# file, a compressed changelog and compressed manual pages), done on the
# staged files just before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/finish-package.cmake)
set(CPACK_INSERTION_SORT_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The changelog's newest entry names the version the packages are given.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^insertion-sort \\(${PROJECT_VERSION}\\) ")
  message(WARNING "cmake/debian/changelog has no entry for ${PROJECT_VERSION} at the top: "
    "add one before making a package")
endif()

include(CPack)
