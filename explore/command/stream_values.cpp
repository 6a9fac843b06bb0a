/*
 * Hands a stream's bytes one at a time to a ValueReader until it wants no more, the input ends or
 * a read fails, setting the stream's state by hand because the buffer is read directly.
 */
#include "stream_values.h"

#include <system_error>
#include <utility>

ValueReading readValues(std::istream& in, std::size_t limit) {
  std::streambuf* const buffer = in.rdbuf();
  if (buffer == nullptr) {
    in.setstate(std::ios::badbit);
    return {};
  }
  using Traits = std::istream::traits_type;
  ValueReader reader(limit);
  for (;;) {
    Traits::int_type c = Traits::eof();
    try {
      // The istream's own input functions would catch this exception and lose its error code.
      c = buffer->sbumpc();
    } catch (const std::system_error& failure) {
      ValueReading reading = std::move(reader.reading());
      reading.problem = ReadProblem::readError;
      reading.error = failure.code();
      in.setstate(std::ios::badbit);
      return reading;
    }
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      return std::move(reader.end());
    }
    if (!reader.add(Traits::to_char_type(c))) {
      return std::move(reader.reading());
    }
  }
}
