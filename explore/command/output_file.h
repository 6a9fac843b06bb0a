// The files a run writes besides its transcript, the picture (--svg) and the
// page (--html): checked before any output, written whole at the end, or to
// standard output in place of the transcript with "-".
#ifndef EXPLORE_OUTPUT_FILE_H
#define EXPLORE_OUTPUT_FILE_H

#include <string>

// A file name is shown whole: cut, it would no longer say which file.
std::string quotedPath(const std::string& path);

// A file the run writes besides its transcript: the picture or the page.
// With "-" it goes to standard output instead, in place of the transcript.
// The file is written only at the end, whole, as the sweep's picture is:
// nothing of it exists while the run can still be cut short.
struct OutputFile {
  bool asked = false;
  std::string path;
  const char* what = "";  // "the picture", for messages about standard output
  std::string contents;
  std::string problem;  // why it could not be written

  [[nodiscard]] bool toStandardOutput() const;
  [[nodiscard]] std::string named() const;
  // Whether it could be written, before any output; the reason when not.
  [[nodiscard]] std::string check() const;
  // What is to be written; with no text, why nothing can be: `reason`.
  void prepare(std::string text, const std::string& reason);
  void writeToStandardOutput() const;
  // Writes the file whole, if the output is one.
  void writeFile();
  // Says why it could not be written, if so, in a line that starts with
  // `program`: 1 then, else 0.
  [[nodiscard]] int report(const char* program) const;
};

#endif  // EXPLORE_OUTPUT_FILE_H
