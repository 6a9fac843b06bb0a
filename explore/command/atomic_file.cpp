#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr mode_t newFileMode = 0666;  // what open() with O_CREAT asks for, before the umask
constexpr mode_t permissionBits = 0777;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int mostLinks = 40;  // links followed before giving up, as the kernel does
constexpr const char* temporaryName = ".insertion-sort-explore-XXXXXX";

// The process's umask; reading it means setting it, so it is put straight back.
mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string reasonFor(int error) { return std::strerror(error); }

// The folder part of a path with its final slash ("a/b/" of "a/b/c"), or ""
// for a name in the current folder.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// What the symbolic link at `link` holds, or false with errno set.
bool readLink(const std::string& link, std::string& target) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      return false;
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      target.assign(buffer.data(), static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(2 * buffer.size());
  }
}

// The file `path` names once every symbolic link on the way is followed (a
// relative link from the link's own folder); it need not exist. "" with
// `error` set when a link cannot be read or there are too many.
std::string fileNamedBy(const std::string& path, int& error) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return current;
    }
    std::string next;
    if (links == mostLinks) {
      error = ELOOP;
      return "";
    }
    if (!readLink(current, next)) {
      error = errno;
      return "";
    }
    if (next.empty() || next[0] != '/') {
      next.insert(0, folderOf(current));
    }
    current = next;
  }
}

// Which file a path leads to, or would once created: the file's device and
// inode where it exists, else its folder's and its name; `known` false where
// neither can be found out.
struct FileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty for a file that exists

  bool operator==(const FileIdentity& other) const {
    return known && other.known && device == other.device && inode == other.inode &&
           name == other.name;
  }
};

FileIdentity identityOf(const struct stat& status, std::string name) {
  return {true, status.st_dev, status.st_ino, std::move(name)};
}

FileIdentity identityOf(const std::string& path) {
  int error = 0;
  const std::string target = fileNamedBy(path, error);
  struct stat status {};
  if (target.empty()) {
    return {};
  }
  if (stat(target.c_str(), &status) == 0) {
    return identityOf(status, "");
  }
  const std::string folder = folderOf(target);
  if (stat(folder.empty() ? "." : folder.c_str(), &status) != 0) {
    return {};
  }
  return identityOf(status, target.substr(folder.size()));
}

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

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

std::string AtomicFile::create(const std::string& path) {
  discard();
  if (path.empty()) {
    return reasonFor(ENOENT);
  }
  int error = 0;
  target_ = fileNamedBy(path, error);
  if (target_.empty()) {
    return reasonFor(error);
  }
  mode_t mode = newFileMode & ~currentUmask();
  struct stat status {};
  if (stat(target_.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      return reasonFor(EISDIR);
    }
    // Renamed over, a device or a pipe would be gone rather than written to.
    if (!S_ISREG(status.st_mode)) {
      return "not a regular file";
    }
    // The folder's permissions let the rename replace a file that the user
    // may not write; a redirect would refuse it, and so is it refused here.
    if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
      return reasonFor(errno);
    }
    // The permission bits carry over, not set-user-ID and the like, which a
    // write by anyone but root clears too.
    mode = status.st_mode & permissionBits;
  }
  std::string temporary = folderOf(target_) + temporaryName;
  fd_ = mkstemp(temporary.data());
  if (fd_ < 0) {
    return reasonFor(errno);
  }
  temporary_ = temporary;
  // mkstemp creates the file private (0600); the picture is an ordinary file.
  if (fchmod(fd_, mode) != 0) {
    error = errno;
    discard();
    return reasonFor(error);
  }
  return "";
}

std::string AtomicFile::commit(const std::string& contents) {
  if (fd_ < 0) {
    return reasonFor(EBADF);
  }
  bool done = writeAll(fd_, contents) && fsync(fd_) == 0;
  int error = errno;
  // A failed close can be the first news of a failed write.
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done) {
    if (std::rename(temporary_.c_str(), target_.c_str()) == 0) {
      temporary_.clear();
      return "";
    }
    error = errno;
  }
  discard();
  return reasonFor(error);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kEndingSignals) {
    sigaddset(&held, signal);
  }
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool sameFile(const std::string& first, const std::string& second) {
  return first == second || identityOf(first) == identityOf(second);
}

bool isStandardOutputsFile(const std::string& path) {
  struct stat status {};
  return fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode) &&
         identityOf(status, "") == identityOf(path);
}

std::string checkWritable(const std::string& path) {
  const EndingSignalsHeld held;
  AtomicFile file;
  return file.create(path);
}

std::string writeFileWhole(const std::string& path, const std::string& contents) {
  const EndingSignalsHeld held;
  AtomicFile file;
  const std::string problem = file.create(path);
  return problem.empty() ? file.commit(contents) : problem;
}
