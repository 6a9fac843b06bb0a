// libFuzzer target over the value reader of insertion-sort-explore: whatever
// the bytes, the reader gives values or one clear problem, never a crash, a
// hang or a sanitizer report, and what it gives holds together.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "value_reader.h"

namespace {

// Stops the run: libFuzzer keeps the input that got here.
void require(bool holds) {
  if (!holds) {
    __builtin_trap();
  }
}

void checkReading(const ValueReading& reading, std::size_t limit) {
  require(reading.values.size() <= limit);
  if (reading.problem == ReadProblem::none) {
    require(reading.token.empty() && reading.position == 0 && describeProblem(reading).empty());
    // The values, listed as the programs list them, read back as they are.
    std::string listing;
    for (const int value : reading.values) {
      listing += std::to_string(value) + ", ";
    }
    std::istringstream again(listing);
    const ValueReading reread = readValues(again, limit);
    require(reread.problem == ReadProblem::none && reread.values == reading.values);
    return;
  }
  require(reading.position == reading.values.size() + 1);
  require((reading.problem == ReadProblem::tooMany) == (reading.values.size() == limit));
  // Never more than the shown length, each character escaped at worst, and "...".
  require(!reading.token.empty() && reading.token.size() <= 4 * kShownTokenLength + 3);
  const std::string message = describeProblem(reading);
  require(message.rfind("'" + reading.token + "' (value ", 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::istringstream in(bytes);
  const ValueReading reading = readValues(in);
  checkReading(reading, kMostValues);

  // A small limit, so that refusing the value after it is reached too; what
  // it reads is where the full reading started.
  const std::size_t limit = size > 0 ? data[0] % 8 : 0;
  std::istringstream limited(bytes);
  const ValueReading few = readValues(limited, limit);
  checkReading(few, limit);
  require(few.values.size() <= reading.values.size());
  for (std::size_t k = 0; k < few.values.size(); ++k) {
    require(few.values[k] == reading.values[k]);
  }

  // The whole input as one option argument.
  const IntParse whole = parseInt(bytes);
  if (whole.problem == ReadProblem::none) {
    require(parseInt(std::to_string(whole.value)).value == whole.value);
  }
  return 0;
}
