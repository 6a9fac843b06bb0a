# Stands in for a browser test of the page that cannot run here, with
# -DTEST=its name and -DMISSING=what it needs and was not found. A user's
# build says so and CTest counts the test as skipped (its
# SKIP_REGULAR_EXPRESSION matches "is skipped: not found"); where the
# environment has INSERTION_SORT_REQUIRE_BROWSER=1, as CI's page gate sets it,
# a test that cannot run fails. (Not CI=true itself: CI's other gates run the
# suite before the page gate has installed axe-core.)
if("$ENV{INSERTION_SORT_REQUIRE_BROWSER}" STREQUAL "1")
  message(FATAL_ERROR "${TEST} cannot run, and INSERTION_SORT_REQUIRE_BROWSER=1 requires it: "
    "missing ${MISSING}")
endif()
message("${TEST} is skipped: not found: ${MISSING}; install what is missing, then configure again")
