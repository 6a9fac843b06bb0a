# Stands in for a browser test of the page that cannot run here, with
# -DTEST=its name and -DMISSING=what it needs and was not found. A user's
# build says so and CTest counts the test as skipped (its
# SKIP_REGULAR_EXPRESSION matches "is skipped: not found"); in CI (CI=true in
# the environment, as CI services set it) a test that cannot run fails.
if("$ENV{CI}" STREQUAL "true")
  message(FATAL_ERROR "${TEST} cannot run, and CI=true requires it: missing ${MISSING}")
endif()
message("${TEST} is skipped: not found: ${MISSING}; install what is missing, then configure again")
