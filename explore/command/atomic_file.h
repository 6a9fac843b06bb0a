// Writing a file so that it appears whole or not at all.
#ifndef EXPLORE_ATOMIC_FILE_H
#define EXPLORE_ATOMIC_FILE_H

#include <csignal>
#include <string>

#include "descriptor.h"

// A file being written: create() makes ready and finds out early whether the
// file can be written at all, so that nothing else need happen before it
// fails; commit() puts the contents in place. Failures come back as the
// reason (the system's text for the error, e.g. "Permission denied").
// The program itself uses checkWritable() and writeFileWhole() below, which
// hold back the signals that end a run while a regular file is written.
class AtomicFile {
 public:
  AtomicFile() = default;
  // Removes a temporary file that commit() did not rename into place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  AtomicFile(AtomicFile&&) = delete;
  AtomicFile& operator=(AtomicFile&&) = delete;

  // Finds the file `path` leads to, the kernel following every symbolic
  // link on the way (so that a link stays a link and the file it leads to is
  // the one replaced; one into /proc, such as /dev/stdout, leads to the open
  // file it stands for), and refuses a folder and a file that the user may
  // not write (as a shell's redirect would: root may). Then:
  // - a regular file with a name, or a name with no file yet: a new file is
  //   made in its folder, so that the final rename stays within one file
  //   system, with no name (O_TMPFILE) where the file system allows, else
  //   under a short name of its own (.insertion-sort-explore-PID-XXXXXX,
  //   PID the process's id), so that it fits wherever the final name does;
  //   it is locked (flock) until it is in place. It gets the permission bits,
  //   and where the user may give them the owner and group, of the file it
  //   replaces, or those a newly created file gets (0666 less the umask)
  //   where there is none. Where the folder may not be written (or a sticky
  //   one keeps the user from replacing the file) but the file may, it is
  //   written in place instead, as a redirect writes it;
  // - a regular file with no name that leads to it (a deleted file through
  //   /proc/self/fd): written in place;
  // - anything else (a pipe, a terminal, a device): written straight, as a
  //   redirect writes it, and only opened by commit(), since opening a
  //   named pipe waits for its reader.
  // Returns "" when it is ready, otherwise the reason.
  std::string create(const std::string& path);

  // Writes `contents`, checking every write, the flush to disk and the
  // close, and puts the new file in place. Returns "" on success, otherwise
  // the reason; on failure any temporary file is removed and any earlier
  // file left as it was (but one written in place or straight may hold part
  // of `contents`). Only after a successful create(). Once a new file is in
  // place, the temporary files that runs now gone left in its folder (by
  // SIGKILL at the wrong moment) are removed: those whose name's process id
  // no process has and whose lock nobody holds.
  std::string commit(const std::string& contents);

  // Whether commit() writes straight into a pipe, terminal or device, which
  // may wait for a reader for as long as the reader likes.
  [[nodiscard]] bool writesStraight() const { return way_ == Way::straight; }

 private:
  enum class Way { none, unnamed, named, inPlace, straight };

  std::string openInPlace(int folder, const std::string& name);
  int linkIntoPlace();
  int renameIntoPlace();
  std::string writeInPlace(const std::string& contents);
  // Removes the temporary name, if there is one.
  void dropTemporary();
  void discard();

  Way way_ = Way::none;
  std::string path_;        // as given, for a file written straight
  Descriptor folder_;       // the folder the file is, or is to be, named in
  std::string name_;        // its name there
  bool replacing_ = false;  // whether a file of that name is replaced
  std::string temporary_;   // a temporary name in the folder; empty when there is none
  Descriptor fd_;           // the new file, or the file written in place
  Descriptor lock_;         // holds the new file's lock (flock) while it is written
};

// Holds back, for its lifetime, every signal that would end the run from
// outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGUSR1,
// SIGALRM and the rest whose default ends a process): one that comes
// meanwhile takes effect as soon as the object goes, with its usual status.
// SIGKILL and SIGSTOP cannot be held, and the signals of a fault of the
// program itself (SIGSEGV and the like) are not. A signal that the run was
// started ignoring stays ignored.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld(EndingSignalsHeld&&) = delete;
  EndingSignalsHeld& operator=(EndingSignalsHeld&&) = delete;

 private:
  sigset_t previous_{};
};

// Whether two paths lead to one file, through links and however spelt
// ("a.svg", "./a.svg", a hard link, /dev/stdout): the same file where both
// exist, the same name in the same folder where they do not yet.
bool sameFile(const std::string& first, const std::string& second);

// Whether `path` leads to the regular file that standard output writes to,
// as after `> path`.
bool isStandardOutputsFile(const std::string& path);

// Whether the file at `path` could be written now: "" or the reason, as
// create() finds it. A temporary file it makes is removed at once, with the
// ending signals held in between, so that nothing is left behind however
// the run ends; a run checks its files this way before any output and writes
// them only at the end.
std::string checkWritable(const std::string& path);

// create() and commit() in one, with the ending signals held throughout
// (but for a file written straight, which may wait for its reader): the
// file at `path` replaced whole by `contents`, or the reason why not, with
// the folder as it was. A signal that comes meanwhile ends the run once the
// file is whole (or not written).
std::string writeFileWhole(const std::string& path, const std::string& contents);

#endif  // EXPLORE_ATOMIC_FILE_H
