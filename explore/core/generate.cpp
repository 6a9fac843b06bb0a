/*
 * Makes the input values for a run, either from a shape or by rearranging values that exist. One
 * table ties shape names to shapes for reading, printing and listing. All drawing goes through
 * uniformBelow() on a generator seeded afresh in each call, so a result depends on the arguments
 * alone and not on earlier calls.
 */
#include "generate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace {

struct NamedShape {
  const char* name;
  Shape shape;
};

// The order here is the order shapeNames() lists. A shape without a row could not be asked for by
// name and would print as "".
constexpr std::array<NamedShape, 5> kShapes = {{
    {"random", Shape::random},
    {"descending", Shape::descending},
    {"ascending", Shape::ascending},
    {"equal", Shape::equal},
    {"few", Shape::few},
}};

}  // namespace

bool parseShape(const std::string& name, Shape& shape) {
  const auto* const found = std::find_if(
      kShapes.begin(), kShapes.end(), [&](const NamedShape& named) { return name == named.name; });
  // On an unknown name the caller's shape is left as it was.
  if (found == kShapes.end()) {
    return false;
  }
  shape = found->shape;
  return true;
}

const char* shapeName(Shape shape) {
  const auto* const found =
      std::find_if(kShapes.begin(), kShapes.end(),
                   [&](const NamedShape& named) { return named.shape == shape; });
  return found == kShapes.end() ? "" : found->name;
}

std::string shapeNames() {
  std::string names;
  for (const NamedShape& named : kShapes) {
    names += (names.empty() ? "" : ", ") + std::string(named.name);
  }
  return names;
}

bool shapeUsesSeed(Shape shape) { return shape == Shape::random || shape == Shape::few; }

std::uint32_t uniformBelow(std::mt19937& generator, std::uint32_t bound) {
  constexpr std::uint64_t kOutputs = std::uint64_t{1} << 32;  // mt19937 gives 32 bits
  // For bound 10 the remainder of 2^32 is 6, so the six outputs from 4294967290 up are drawn
  // again. A power of two rejects nothing, and accepted is then 2^32 itself, which needs the 64
  // bits.
  const std::uint64_t accepted = kOutputs - kOutputs % bound;
  for (;;) {
    const std::uint64_t output = generator();
    if (output < accepted) {
      return static_cast<std::uint32_t>(output % bound);
    }
  }
}

std::vector<int> generateValues(int N, Shape shape, std::uint32_t seed) {
  // A negative N gives no values; converted directly it would become an enormous size.
  std::vector<int> values(N > 0 ? static_cast<std::size_t>(N) : 0);
  std::mt19937 generator(seed);
  const auto n = static_cast<std::uint32_t>(values.size());
  for (std::uint32_t k = 0; k < n; ++k) {
    std::uint32_t value = 1;
    switch (shape) {
      case Shape::random:
        // n is at least 1 inside the loop, which keeps uniformBelow() from dividing by zero.
        value = 1 + uniformBelow(generator, n);
        break;
      case Shape::descending:
        value = n - k;
        break;
      case Shape::ascending:
        value = k + 1;
        break;
      case Shape::equal:
        break;
      case Shape::few:
        value = 1 + uniformBelow(generator, static_cast<std::uint32_t>(kFewDistinct));
        break;
    }
    values[k] = static_cast<int>(value);
  }
  return values;
}

void shuffleValues(std::vector<int>& values, std::uint32_t seed) {
  std::mt19937 generator(seed);
  // The first k places are still open. The draw may pick place k - 1 itself, leaving the value
  // there; excluding it would make some orders impossible.
  for (std::size_t k = values.size(); k > 1; --k) {
    const std::uint32_t other = uniformBelow(generator, static_cast<std::uint32_t>(k));
    std::swap(values[k - 1], values[other]);
  }
}

std::vector<int> arrangedValues(Arrangement how, const std::vector<int>& values,
                                const std::vector<int>& sorted, std::uint32_t seed) {
  std::vector<int> next;
  switch (how) {
    case Arrangement::inOrder:
      next = sorted;
      break;
    case Arrangement::reversed:
      next = sorted;
      std::reverse(next.begin(), next.end());
      break;
    case Arrangement::equal:
      // front() must not be called on an empty vector, hence the stand-by 0, of which no copies
      // are made.
      next.assign(values.size(), values.empty() ? 0 : values.front());
      break;
    case Arrangement::shuffled:
      next = values;
      shuffleValues(next, seed);
      break;
  }
  return next;
}
