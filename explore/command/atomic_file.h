// Writing a file so that it appears whole or not at all.
#ifndef EXPLORE_ATOMIC_FILE_H
#define EXPLORE_ATOMIC_FILE_H

#include <string>

// A file being written: create() makes ready and finds out early whether the
// file can be written at all, so that nothing else need happen before it
// fails; commit() puts the contents in place. Failures come back as the
// reason (the system's text for the error, e.g. "Permission denied").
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
  // folder or any other file that is not a regular one, and creates a new
  // temporary file beside it: in the same folder, so that the final rename
  // stays within one file system, under a short name of its own
  // (.insertion-sort-explore-XXXXXX), so that it fits wherever the final
  // name does. It gets the mode a newly created file gets (0666 less the
  // umask). Returns "" when it is ready, otherwise the reason.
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

// create() and commit() in one: the file at `path` replaced whole by
// `contents`, or the reason why not, with the folder as it was.
std::string writeFileWhole(const std::string& path, const std::string& contents);

#endif  // EXPLORE_ATOMIC_FILE_H
