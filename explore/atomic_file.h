// Writing a file so that it appears whole or not at all.
#ifndef EXPLORE_ATOMIC_FILE_H
#define EXPLORE_ATOMIC_FILE_H

#include <string>

// Writes `contents` to a new temporary file beside `path` (in the same folder,
// so that the final rename stays within one file system), checking every
// write, the flush to disk and the close, gives it the mode a newly created
// file gets (0666 less the umask), then renames it over `path`. Returns "" on
// success, otherwise the reason (the system's text for the error, e.g.
// "Permission denied"); on failure the temporary file is removed and any
// earlier file at `path` is left as it was.
std::string writeFileWhole(const std::string& path, const std::string& contents);

#endif  // EXPLORE_ATOMIC_FILE_H
