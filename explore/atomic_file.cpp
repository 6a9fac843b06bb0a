#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr mode_t newFileMode = 0666;  // what open() with O_CREAT asks for, before the umask

// The process's umask; reading it means setting it, so it is put straight back.
mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string reasonFor(int error) { return std::strerror(error); }

bool writeAll(int fd, const std::string& contents) {
  const char* next = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string writeFileWhole(const std::string& path, const std::string& contents) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return reasonFor(errno);
  }
  // mkstemp creates the file private (0600); the picture is an ordinary file.
  bool done =
      fchmod(fd, newFileMode & ~currentUmask()) == 0 && writeAll(fd, contents) && fsync(fd) == 0;
  int error = errno;
  // A failed close can be the first news of a failed write.
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done) {
    if (std::rename(temporary.c_str(), path.c_str()) == 0) {
      return "";
    }
    error = errno;
  }
  unlink(temporary.c_str());
  return reasonFor(error);
}
