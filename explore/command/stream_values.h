// Values read from a stream, standard input above all, by the reader's rules
// (value_reader.h), with what only a stream has: a read that fails.
#ifndef EXPLORE_STREAM_VALUES_H
#define EXPLORE_STREAM_VALUES_H

#include <cstddef>
#include <istream>

#include "value_reader.h"

// Reads the stream as ValueReader does, reading nothing after the separator
// that ends the last token it needs, nor more than kKeptTokenBytes + 1 bytes
// of a token known to be bad. A stream buffer that cannot read says so by
// throwing std::system_error (DescriptorInput does); that ends the reading
// with readError and the stream's badbit set, the values read until then
// kept. Any other buffer's end of input is taken for the end of the values.
ValueReading readValues(std::istream& in, std::size_t limit = kMostValues);

#endif  // EXPLORE_STREAM_VALUES_H
