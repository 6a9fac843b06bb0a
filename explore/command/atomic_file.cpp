#include "atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr mode_t kNewFileMode = 0666;  // what open() with O_CREAT asks for, before the umask
constexpr mode_t kPermissionBits = 0777;
constexpr int kMostLinks = 40;  // links followed before giving up, as the kernel does
constexpr const char* kTemporaryPrefix = ".insertion-sort-explore-";
constexpr int kTemporaryNameTries = 100;

// Not held: those no process can hold, those whose default neither ends nor
// could end a run (stopping it is not ending it), and those the kernel sends
// for a fault of the program itself, which it delivers held or not.
constexpr int kSignalsNotHeld[] = {SIGKILL,  SIGSTOP, SIGCHLD, SIGCONT, SIGURG,
                                   SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGSEGV,
                                   SIGBUS,   SIGILL,  SIGFPE,  SIGTRAP, SIGSYS};

// The process's umask; reading it means setting it, so it is put straight back.
mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string reasonFor(int error) { return std::strerror(error); }

bool isSameFile(const struct stat& first, const struct stat& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// "a/b/c" as the folder "a/b" and the name "c"; a bare name is in ".".
std::pair<std::string, std::string> folderAndName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return {".", path};
  }
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The folder `folder` (from the folder `at`), opened only to stand for it.
Descriptor openFolder(int at, const std::string& folder) {
  return Descriptor(openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// What the symbolic link `name` in the folder `at` holds, or false with errno set.
bool readLink(int at, const std::string& name, std::string& text) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t length = readlinkat(at, name.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      return false;
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      text.assign(buffer.data(), static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(2 * buffer.size());
  }
}

// What a path leads to, once the kernel has followed every link.
struct Target {
  enum class Kind { named, nameless, notRegular };
  Kind kind = Kind::named;
  int error = 0;  // why it cannot be found; the rest means nothing then
  // With Kind::named: the folder the file is, or is to be, named in, and
  // the name; whether there is a file of that name, and its status.
  Descriptor folder;
  std::string name;
  bool exists = false;
  struct stat status {};
};

Target failed(int error) {
  Target target;
  target.error = error;
  return target;
}

Target ofKind(Target::Kind kind) {
  Target target;
  target.kind = kind;
  return target;
}

// The name `name` in the folder `folder` where the links' words end, with
// what is there (`here`, null for nothing), and the file the kernel found.
Target endOfLinks(Descriptor folder, const std::string& name, const struct stat* here,
                  const struct stat* found) {
  if ((here == nullptr) != (found == nullptr) || (here != nullptr && !isSameFile(*here, *found))) {
    // The file is not where the links' words lead (or went meanwhile): it
    // is written through the kernel's way to it. Where there was no file,
    // one found now came meanwhile, or is one of the program's own
    // descriptors, which /proc/self/fd shows to it alone.
    return found != nullptr ? ofKind(Target::Kind::nameless) : failed(ENOENT);
  }
  Target target;
  target.folder = std::move(folder);
  target.name = name;
  target.exists = here != nullptr;
  if (here != nullptr) {
    target.status = *here;
  }
  return target;
}

// The links' words from `path` to the name they end at, which must be the
// file `found` where there is one (or no file, where `found` is null).
Target followLinks(const std::string& path, const struct stat* found) {
  auto [folderPart, name] = folderAndName(path);
  Descriptor folder = openFolder(AT_FDCWD, folderPart);
  for (int links = 0;; ++links) {
    if (!folder.valid()) {
      return failed(errno);
    }
    if (name.empty() || name == "." || name == "..") {
      return failed(EISDIR);  // as a redirect to "new/" fails
    }
    struct stat here {};
    const bool named = fstatat(folder.get(), name.c_str(), &here, AT_SYMLINK_NOFOLLOW) == 0;
    if (!named && errno != ENOENT) {
      return failed(errno);
    }
    if (!named || !S_ISLNK(here.st_mode)) {
      return endOfLinks(std::move(folder), name, named ? &here : nullptr, found);
    }
    std::string text;
    if (links == kMostLinks) {
      return failed(ELOOP);
    }
    if (!readLink(folder.get(), name, text)) {
      return failed(errno);
    }
    auto [nextFolder, nextName] = folderAndName(text);
    folder = openFolder(folder.get(), nextFolder);
    name = std::move(nextName);
  }
}

// The file `path` leads to. The kernel finds it (through links into /proc
// too, whose words, such as "pipe:[1234]" or "/tmp/a (deleted)", are no
// path); where it is a regular file, its folder and name are found by
// following the links' words one at a time, from folder to folder, and kept
// only where they end at the file the kernel found: one they do not is
// nameless, for all the program knows. Where there is no file yet, the links
// lead to the name to create, as they do for a redirect.
Target findTarget(const std::string& path) {
  if (path.empty()) {
    return failed(ENOENT);
  }
  const std::size_t last = path.find_last_not_of('/');
  if (last != std::string::npos && last + 1 < path.size()) {
    // A name that ends in '/' names a folder, whatever is there or is not:
    // as a redirect to "new/" fails, once the folder to hold it is found.
    const Descriptor holder = openFolder(AT_FDCWD, folderAndName(path.substr(0, last + 1)).first);
    return failed(holder.valid() ? EISDIR : errno);
  }
  const Descriptor followed(open(path.c_str(), O_PATH | O_CLOEXEC));
  if (!followed.valid()) {
    return errno == ENOENT ? followLinks(path, nullptr) : failed(errno);
  }
  struct stat found {};
  if (fstat(followed.get(), &found) != 0) {
    return failed(errno);
  }
  if (S_ISDIR(found.st_mode)) {
    return failed(EISDIR);
  }
  if (!S_ISREG(found.st_mode)) {
    return ofKind(Target::Kind::notRegular);
  }
  return followLinks(path, &found);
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
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    return identityOf(status, "");
  }
  const Target target = findTarget(path);
  if (target.error != 0 || target.kind != Target::Kind::named || target.exists ||
      fstat(target.folder.get(), &status) != 0) {
    return {};
  }
  return identityOf(status, target.name);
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

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLettersInName = 6;
constexpr std::size_t kMostDigitsInId = 9;  // a process id is below 2^22 on Linux

// A name for a temporary file: the prefix, the process's id, a dash and six
// letters or digits, so that a later run can tell whose it is.
std::string temporaryName() {
  constexpr std::uint64_t kChoices = sizeof kLetters - 1;
  // 2^64 over the golden ratio: consecutive counts land far apart.
  constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15U;
  static std::uint64_t drawn = 0;
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    // Only for telling names apart: the clock and the process do.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    bits = static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(getpid()) * kSpread;
  }
  bits += ++drawn * kSpread;  // apart even where the draw fails twice alike
  std::string name = kTemporaryPrefix + std::to_string(getpid()) + "-";
  for (int i = 0; i < kLettersInName; ++i) {
    name += kLetters[bits % kChoices];
    bits /= kChoices;
  }
  return name;
}

// `make` (a call given a name, which gives -1 with errno set where it fails)
// under one temporary name after another, until one is not taken, for at
// most kTemporaryNameTries names: what the call gave; the name it took goes
// to `name`. -1 with errno set where none is had, EEXIST where all were taken.
template <typename Make>
int underTemporaryName(std::string& name, Make make) {
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    std::string tried = temporaryName();
    const int made = make(tried);
    if (made >= 0) {
      name = std::move(tried);
      return made;
    }
    if (errno != EEXIST) {
      return -1;
    }
  }
  return -1;
}

// The path through /proc that stands for the open file `fd`.
std::string selfPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A new empty file under a temporary name of its own in the folder `folder`,
// private until its mode is set; the name goes to `name`. -1 with errno set
// where none can be made.
int createNamedTemporary(int folder, std::string& name) {
  return underTemporaryName(name, [folder](const std::string& tried) {
    return openat(folder, tried.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                  S_IRUSR | S_IWUSR);
  });
}

// Whether a new file can be had unnamed in the folder `folder`: -1 with errno
// set where the file system does not make such files or the folder cannot
// take one.
int createUnnamed(int folder, mode_t mode) {
  const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    return -1;
  }
  // It is linked into place through /proc, which a chroot may not have.
  if (faccessat(AT_FDCWD, selfPath(fd).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
    close(fd);
    errno = EOPNOTSUPP;
    return -1;
  }
  return fd;
}

// The owner and group of the file replaced, where the user may give them:
// root any, another user a group of theirs. Otherwise the file is the
// user's, as an editor's save makes it.
void keepOwner(int fd, const struct stat& earlier) {
  struct stat now {};
  if (fstat(fd, &now) != 0 || (now.st_uid == earlier.st_uid && now.st_gid == earlier.st_gid)) {
    return;
  }
  if (fchown(fd, earlier.st_uid, earlier.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = fchown(fd, static_cast<uid_t>(-1), earlier.st_gid);
  }
}

// The process id a temporary name says made it, or 0 where `name` is no
// temporary name of the form temporaryName() gives.
pid_t makerOf(const std::string& name) {
  const std::size_t prefix = std::strlen(kTemporaryPrefix);
  const std::size_t dash = name.find('-', prefix);
  if (name.compare(0, prefix, kTemporaryPrefix) != 0 || dash == std::string::npos ||
      dash == prefix || dash - prefix > kMostDigitsInId ||
      name.find_first_not_of("0123456789", prefix) != dash ||
      name.size() != dash + 1 + kLettersInName ||
      name.find_first_not_of(kLetters, dash + 1) != std::string::npos) {
    return 0;
  }
  pid_t id = 0;
  const std::from_chars_result read = std::from_chars(name.data() + prefix, name.data() + dash, id);
  return read.ec == std::errc() ? id : 0;
}

// Removes the temporary file `name` in the folder `folder` if the run that
// made it is gone: no process has its id here, and nobody holds its lock
// (a run in another process namespace may have an id that is free here).
void removeIfAbandoned(int folder, const std::string& name) {
  const pid_t maker = makerOf(name);
  if (maker <= 0 || kill(maker, 0) == 0 || errno != ESRCH) {
    return;
  }
  const Descriptor file(
      openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  struct stat named {};
  if (!file.valid() || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    return;
  }
  // Still the file that was locked, not one made under that name meanwhile.
  if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      isSameFile(opened, named)) {
    unlinkat(folder, name.c_str(), 0);
  }
}

// Removes from the folder `folder` the temporary files that runs now gone
// left in it: SIGKILL, or the system stopping, between the two calls that
// put a new file over an earlier one (or, where files cannot be made
// unnamed, at any time while one is written) leaves one. A folder that may
// not be read is left as it is.
void removeTemporariesOfEndedRuns(int folder) {
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) {
    return;
  }
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(entries)) {
    if (makerOf(entry->d_name) > 0) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(entries);
  for (const std::string& name : names) {
    removeIfAbandoned(folder, name);
  }
}

// Written straight, as a redirect writes it: a pipe, a terminal, a device.
std::string writeStraight(const std::string& path, const std::string& contents) {
  Descriptor out(open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC));
  if (!out.valid() || !writeAll(out.get(), contents)) {
    return reasonFor(errno);
  }
  if (close(out.release()) != 0) {
    return reasonFor(errno);
  }
  return "";
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::dropTemporary() {
  if (!temporary_.empty()) {
    unlinkat(folder_.get(), temporary_.c_str(), 0);
    temporary_.clear();
  }
}

void AtomicFile::discard() {
  fd_.reset();
  dropTemporary();
  lock_.reset();
  folder_.reset();
  way_ = Way::none;
}

std::string AtomicFile::openInPlace(int folder, const std::string& name) {
  fd_ = Descriptor(openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd_.valid()) {
    const int error = errno;
    discard();
    return reasonFor(error);
  }
  way_ = Way::inPlace;
  return "";
}

std::string AtomicFile::create(const std::string& path) {
  discard();
  Target target = findTarget(path);
  if (target.error != 0) {
    return reasonFor(target.error);
  }
  path_ = path;
  if (target.kind == Target::Kind::notRegular) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return reasonFor(errno);
    }
    way_ = Way::straight;
    return "";
  }
  if (target.kind == Target::Kind::nameless) {
    return openInPlace(AT_FDCWD, path);
  }
  folder_ = std::move(target.folder);
  name_ = target.name;
  replacing_ = target.exists;
  mode_t mode = kNewFileMode & ~currentUmask();
  if (replacing_) {
    // The folder's permissions let the rename replace a file that the user
    // may not write; a redirect would refuse it, and so is it refused here.
    if (faccessat(folder_.get(), name_.c_str(), W_OK, AT_EACCESS) != 0) {
      const int error = errno;
      discard();
      return reasonFor(error);
    }
    // The permission bits carry over, not set-user-ID and the like, which a
    // write by anyone but root clears too.
    mode = target.status.st_mode & kPermissionBits;
  }
  way_ = Way::unnamed;
  fd_ = Descriptor(createUnnamed(folder_.get(), mode));
  if (!fd_.valid() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files (EISDIR from a kernel that
    // predates them): a named temporary file, removed unless renamed.
    way_ = Way::named;
    fd_ = Descriptor(createNamedTemporary(folder_.get(), temporary_));
  }
  if (!fd_.valid()) {
    const int error = errno;
    if ((error == EACCES || error == EPERM) && replacing_) {
      // A folder the user may not write, but a file in it the user may.
      return openInPlace(folder_.get(), name_);
    }
    discard();
    return reasonFor(error);
  }
  // Locked until the file is in place or gone, through a descriptor of its
  // own, which a named file's close before its rename leaves open: another
  // run then never takes its temporary name for one an ended run left.
  lock_ = Descriptor(fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  if (lock_.valid()) {
    [[maybe_unused]] const int locked = flock(lock_.get(), LOCK_EX | LOCK_NB);
  }
  if (replacing_) {
    keepOwner(fd_.get(), target.status);
  }
  // An unnamed file gets the bits less the umask, a named one 0600.
  if (fchmod(fd_.get(), mode) != 0) {
    const int error = errno;
    discard();
    return reasonFor(error);
  }
  return "";
}

std::string AtomicFile::writeInPlace(const std::string& contents) {
  bool done =
      ftruncate(fd_.get(), 0) == 0 && writeAll(fd_.get(), contents) && fsync(fd_.get()) == 0;
  int error = errno;
  if (close(fd_.release()) != 0 && done) {
    done = false;
    error = errno;
  }
  discard();
  return done ? "" : reasonFor(error);
}

// No call links a file over another: the new file is linked under a
// temporary name and renamed over the earlier one at once; only SIGKILL or
// the system stopping between the two calls can leave that name behind.
// 0 or the error.
int AtomicFile::linkIntoPlace() {
  const std::string self = selfPath(fd_.get());
  if (!replacing_) {
    if (linkat(AT_FDCWD, self.c_str(), folder_.get(), name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
    // Made meanwhile: replaced like any other.
  }
  const int linked = underTemporaryName(temporary_, [this, &self](const std::string& tried) {
    return linkat(AT_FDCWD, self.c_str(), folder_.get(), tried.c_str(), AT_SYMLINK_FOLLOW);
  });
  return linked < 0 ? errno : renameIntoPlace();
}

int AtomicFile::renameIntoPlace() {
  if (renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0) {
    return errno;
  }
  temporary_.clear();
  return 0;
}

std::string AtomicFile::commit(const std::string& contents) {
  switch (way_) {
    case Way::none:
      return reasonFor(EBADF);
    case Way::straight: {
      const std::string path = path_;
      discard();
      return writeStraight(path, contents);
    }
    case Way::inPlace:
      return writeInPlace(contents);
    case Way::unnamed:
    case Way::named:
      break;
  }
  // fsync tells of any failed write. An unnamed file is linked while open;
  // a named one is closed first, since a failed close can be the first news
  // of a failed write.
  const bool written = writeAll(fd_.get(), contents) && fsync(fd_.get()) == 0 &&
                       (way_ == Way::unnamed || close(fd_.release()) == 0);
  int error = errno;
  if (written) {
    error = way_ == Way::unnamed ? linkIntoPlace() : renameIntoPlace();
  }
  if ((error == EPERM || error == EACCES) && replacing_) {
    // A sticky folder (/tmp) keeps others' files from being renamed over,
    // not from being written: the file is written in place.
    dropTemporary();
    fd_.reset();
    const std::string problem = openInPlace(folder_.get(), name_);
    return problem.empty() ? writeInPlace(contents) : problem;
  }
  if (error == 0) {
    removeTemporariesOfEndedRuns(folder_.get());
  }
  discard();
  return error == 0 ? "" : reasonFor(error);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigfillset(&held);
  for (const int signal : kSignalsNotHeld) {
    sigdelset(&held, signal);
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
  std::optional<EndingSignalsHeld> held(std::in_place);
  AtomicFile file;
  std::string problem = file.create(path);
  if (!problem.empty()) {
    return problem;
  }
  if (file.writesStraight()) {
    // Ctrl-C must still end a run whose pipe is never read.
    held.reset();
  }
  return file.commit(contents);
}
