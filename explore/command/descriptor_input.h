// A stream buffer over a file descriptor, for a reader that must tell a
// failed read from the end of its input: std::cin's buffer and std::filebuf
// report both as the end.
#ifndef EXPLORE_DESCRIPTOR_INPUT_H
#define EXPLORE_DESCRIPTOR_INPUT_H

#include <streambuf>
#include <vector>

// Reads `fd` with read(2), retrying when a signal interrupts it. The end of
// the input is the end; a read that fails throws std::system_error with its
// errno (EIO, or EISDIR for a folder), which readValues() reports as a
// readError. The descriptor stays open.
class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int fd);

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::vector<char> buffer_;
};

#endif  // EXPLORE_DESCRIPTOR_INPUT_H
