// The values --size, --shape and --seed ask for. The same seed gives the same
// values on every machine: the generator is std::mt19937, whose output the C++
// standard fixes exactly, and its output is mapped to a range here rather than
// by std::uniform_int_distribution, whose algorithm each standard library
// chooses for itself.
#ifndef EXPLORE_GENERATE_H
#define EXPLORE_GENERATE_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class Shape {
  random,      // uniform from 1 to N, as the practice program draws
  descending,  // N, N-1, ..., 1: already in the sort's order, the fewest compares and writes
  ascending,   // 1, 2, ..., N: the most
  equal,       // N copies of 1
  few,         // uniform from 1 to kFewDistinct
};

// How many distinct values the few shape draws from: 1 to this.
constexpr int kFewDistinct = 4;

// The shape named `name` ("random", ...); false if there is none.
bool parseShape(const std::string& name, Shape& shape);
const char* shapeName(Shape shape);
// The names, separated by ", ", for messages and --help.
std::string shapeNames();
// True for the shapes that draw, and so depend on the seed.
bool shapeUsesSeed(Shape shape);

// A number from 0 to bound - 1 (bound >= 1), each equally likely: draws the
// generator's 32-bit outputs until one falls below the largest multiple of
// bound that 2^32 holds, and returns its remainder by bound. Rejecting the
// last, incomplete run of bound values is what keeps it unbiased; at most
// half of all outputs are rejected, so on average it draws fewer than two.
std::uint32_t uniformBelow(std::mt19937& generator, std::uint32_t bound);

// N values (N >= 0) of the shape; the seed matters only where shapeUsesSeed().
// The draws fill the values from the front, one or more outputs each.
std::vector<int> generateValues(int N, Shape shape, std::uint32_t seed);

// Shuffles the values by the seed, each order equally likely (Fisher and
// Yates' shuffle, drawing with uniformBelow() from the last place down):
// the same for the same seed on every machine.
void shuffleValues(std::vector<int>& values, std::uint32_t seed);

// New values made from others, as the page's arrangements and --versus make
// them; the numbers are the module's codes for them.
enum class Arrangement {
  inOrder = 0,   // sorted in the run's order: the fewest compares
  reversed = 1,  // the same the other way round: the most
  equal = 2,     // as many copies of the first value
  shuffled = 3,  // shuffled by the seed
};

// The values arranged: `sorted` is `values` as the sort left them, in the
// order the arrangement is to be relative to; the seed matters only for
// shuffled.
std::vector<int> arrangedValues(Arrangement how, const std::vector<int>& values,
                                const std::vector<int>& sorted, std::uint32_t seed);

#endif  // EXPLORE_GENERATE_H
