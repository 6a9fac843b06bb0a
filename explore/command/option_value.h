// How the explorer's options that take a value take it.
#ifndef EXPLORE_OPTION_VALUE_H
#define EXPLORE_OPTION_VALUE_H

#include <CLI/CLI.hpp>
#include <string>

// `option`, its value named `name` in --help; given more than once, its last
// value counts (--size 5 --size 8 generates 8), so that a later word
// overrides one an alias or a script put before it.
inline CLI::Option* lastValueCounts(CLI::Option* option, const std::string& name) {
  return option->type_name(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

#endif  // EXPLORE_OPTION_VALUE_H
