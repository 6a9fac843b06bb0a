/*
 * Hands a reader one buffer at a time, calling read() again only once the buffered characters are
 * used up.
 */
#include "descriptor_input.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

constexpr std::size_t kBufferBytes = std::size_t{64} * 1024;

}  // namespace

DescriptorInput::DescriptorInput(int fd) : fd_(fd), buffer_(kBufferBytes) {}

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  ssize_t got = 0;
  while ((got = read(fd_, buffer_.data(), buffer_.size())) < 0 && errno == EINTR) {
  }
  if (got < 0) {
    throw std::system_error(errno, std::generic_category(), "read");
  }
  if (got == 0) {
    return traits_type::eof();
  }
  // A read may fill only part of the buffer: after 5 bytes, the sixth character needs another
  // read.
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(*gptr());
}
