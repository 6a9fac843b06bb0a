// What the suites share: reading and writing whole files, a scratch folder
// that goes away with everything in it, and the tools that check pictures.
#ifndef TEST_SUPPORT_H
#define TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>  // mkdtemp
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The whole file, byte for byte; "" if it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  if (!out.flush()) {
    ADD_FAILURE() << "cannot write " << path;
  }
}

// A fresh folder under the tests' temporary folder, removed with everything
// in it when the object goes, also where a test made part of it read-only.
class TempFolder {
 public:
  TempFolder() {
    std::string name = testing::TempDir() + "insertion-sort-test-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    }
    path_ = name;
  }
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  TempFolder(TempFolder&&) = delete;
  TempFolder& operator=(TempFolder&&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

  // The names directly in the folder, sorted.
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> found;
    std::error_code error;
    std::transform(std::filesystem::directory_iterator(path_, error),
                   std::filesystem::directory_iterator(), std::back_inserter(found),
                   [](const auto& entry) { return entry.path().filename().string(); });
    std::sort(found.begin(), found.end());
    return found;
  }

  // Every name under the folder with what it holds: a file its bytes, a
  // folder "/", a symbolic link "-> " and where it points, anything else
  // (a named pipe, say) "?", unread.
  [[nodiscard]] std::map<std::string, std::string> contents() const {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> found;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(path_, error)) {
      const std::string name = entry.path().lexically_relative(path_).string();
      if (entry.is_symlink()) {
        found[name] = "-> " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_directory()) {
        found[name] = "/";
      } else {
        found[name] = entry.is_regular_file() ? readFile(entry.path().string()) : "?";
      }
    }
    return found;
  }

 private:
  std::string path_;
};

// A tool the build found with find_program(), such as xmllint: its path, or
// a failed test that names the Debian package to install.
inline std::string toolPath(const std::string& found, const char* package) {
  if (found.empty() || found.find("NOTFOUND") != std::string::npos) {
    ADD_FAILURE() << "a tool the tests need was not found at configure time: install " << package;
  }
  return found;
}

#endif  // TEST_SUPPORT_H
