// Writing a file so that it appears whole or not at all.
#ifndef EXPLORE_ATOMIC_FILE_H
#define EXPLORE_ATOMIC_FILE_H

#include <csignal>
#include <string>

// A file being written: create() makes ready and finds out early whether the
// file can be written at all, so that nothing else need happen before it
// fails; commit() puts the contents in place. Failures come back as the
// reason (the system's text for the error, e.g. "Permission denied").
// The program itself uses checkWritable() and writeFileWhole() below, which
// hold a temporary file only for as long as they hold back the signals that
// end a run.
class AtomicFile {
 public:
  AtomicFile() = default;
  // Removes a temporary file that commit() did not rename into place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  AtomicFile(AtomicFile&&) = delete;
  AtomicFile& operator=(AtomicFile&&) = delete;

  // Finds the file `path` names, following symbolic links (so that a link
  // stays a link and the file it names is the one replaced), refuses a
  // folder or any other file that is not a regular one, and a file that the
  // user may not write (as a shell's redirect would: root may), and creates
  // a new temporary file beside it: in the same folder, so that the final
  // rename stays within one file system, under a short name of its own
  // (.insertion-sort-explore-XXXXXX), so that it fits wherever the final
  // name does. It gets the permission bits of the file it replaces, or those
  // a newly created file gets (0666 less the umask) where there is none.
  // Returns "" when it is ready, otherwise the reason.
  std::string create(const std::string& path);

  // Writes `contents` to the temporary file, checking every write, the flush
  // to disk and the close, then renames it over the file. Returns "" on
  // success, otherwise the reason; on failure the temporary file is removed
  // and any earlier file is left as it was. Only after a successful create().
  std::string commit(const std::string& contents);

 private:
  void discard();

  std::string target_;     // the file to replace, links followed
  std::string temporary_;  // beside it; empty when there is none
  int fd_ = -1;
};

// Holds back, for its lifetime, the signals that end a run from outside
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE): one that comes meanwhile takes effect
// as soon as the object goes, with its usual status.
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
// ("a.svg", "./a.svg", a hard link): the same file where both exist, the
// same name in the same folder where they do not yet.
bool sameFile(const std::string& first, const std::string& second);

// Whether `path` leads to the regular file that standard output writes to,
// as after `> path`.
bool isStandardOutputsFile(const std::string& path);

// Whether the file at `path` could be replaced now: "" or the reason, as
// create() finds it. The temporary file it makes is removed at once, with
// the ending signals held in between, so that nothing is left behind
// however the run ends; a run checks its files this way before any output
// and writes them only at the end.
std::string checkWritable(const std::string& path);

// create() and commit() in one, with the ending signals held throughout: the
// file at `path` replaced whole by `contents`, or the reason why not, with
// the folder as it was. A signal that comes meanwhile ends the run once the
// file is whole (or not written).
std::string writeFileWhole(const std::string& path, const std::string& contents);

#endif  // EXPLORE_ATOMIC_FILE_H
