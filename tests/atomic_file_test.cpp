// writeFileWhole: the new file appears whole with an ordinary mode, or the
// call says why not and leaves the folder exactly as it was.
#include "atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder for one test, removed with everything in it afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = testing::TempDir() + "atomic-file-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    }
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // A folder a case made unwritable must be writable again to be emptied.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      if (entry.is_directory(ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ScratchFolder(ScratchFolder&&) = delete;
  ScratchFolder& operator=(ScratchFolder&&) = delete;

  [[nodiscard]] const fs::path& path() const { return path_; }

  // Every name under the folder with what it holds ("/" for a folder).
  [[nodiscard]] std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      const std::string name = fs::relative(entry.path(), path_).string();
      found[name] = entry.is_directory() ? "/" : fileText(entry.path());
    }
    return found;
  }

 private:
  fs::path path_;
};

const std::string earlierPicture = "<svg>the earlier picture</svg>\n";

struct FailureCase {
  const char* name;
  // Prepares the folder and gives the path to write to.
  std::function<fs::path(const fs::path& folder)> arrange;
  int error;  // whose text the call must return
  bool stopsRoot;
  std::string contents = "<svg>the new picture</svg>\n";
};

// Holds this process's file size limit low for the lifetime of the object, so
// that a write past it fails (with EFBIG: the signal it also raises is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  FileSizeLimit(FileSizeLimit&&) = delete;
  FileSizeLimit& operator=(FileSizeLimit&&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class WriteFileWholeFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFileWholeFailureTest, SaysWhyAndLeavesTheFolderAsItWas) {
  const FailureCase& failure = GetParam();
  if (!failure.stopsRoot && geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not stop root";
  }
  const ScratchFolder folder;
  const fs::path target = failure.arrange(folder.path());
  const auto before = folder.contents();

  std::string reason;
  if (failure.error == EFBIG) {
    const FileSizeLimit limit(4096);
    reason = writeFileWhole(target.string(), failure.contents);
  } else {
    reason = writeFileWhole(target.string(), failure.contents);
  }

  EXPECT_EQ(std::strerror(failure.error), reason);
  EXPECT_EQ(before, folder.contents()) << "an earlier file changed or a temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, WriteFileWholeFailureTest,
    testing::Values(FailureCase{"FolderMissing",
                                [](const fs::path& folder) {
                                  writeText(folder / "picture.svg", earlierPicture);
                                  return folder / "missing" / "picture.svg";
                                },
                                ENOENT, true},
                    FailureCase{"ParentIsARegularFile",
                                [](const fs::path& folder) {
                                  writeText(folder / "picture.svg", earlierPicture);
                                  return folder / "picture.svg" / "picture.svg";
                                },
                                ENOTDIR, true},
                    FailureCase{"TargetIsAFolder",
                                [](const fs::path& folder) {
                                  fs::create_directory(folder / "picture.svg");
                                  writeText(folder / "picture.svg" / "inside.svg", earlierPicture);
                                  return folder / "picture.svg";
                                },
                                EISDIR, true},
                    FailureCase{"WriteFailsPartWay",
                                [](const fs::path& folder) {
                                  writeText(folder / "picture.svg", earlierPicture);
                                  return folder / "picture.svg";
                                },
                                EFBIG, true, std::string(std::size_t{64} * 1024, 'x')},
                    FailureCase{"FolderNotWritable",
                                [](const fs::path& folder) {
                                  fs::create_directory(folder / "locked");
                                  writeText(folder / "locked" / "picture.svg", earlierPicture);
                                  fs::permissions(folder / "locked",
                                                  fs::perms::owner_read | fs::perms::owner_exec);
                                  return folder / "locked" / "picture.svg";
                                },
                                EACCES, false}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// Sets the umask for the lifetime of the object.
class UmaskSetting {
 public:
  explicit UmaskSetting(mode_t mask) : saved_(umask(mask)) {}
  ~UmaskSetting() { umask(saved_); }
  UmaskSetting(const UmaskSetting&) = delete;
  UmaskSetting& operator=(const UmaskSetting&) = delete;
  UmaskSetting(UmaskSetting&&) = delete;
  UmaskSetting& operator=(UmaskSetting&&) = delete;

 private:
  mode_t saved_;
};

TEST(WriteFileWholeTest, ReplacesAnEarlierFileWithTheModeOfANewOne) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    const ScratchFolder folder;
    const fs::path target = folder.path() / "picture.svg";
    writeText(target, earlierPicture);
    fs::permissions(target, fs::perms::owner_read);  // an earlier mode must not carry over
    const std::string picture = "<svg>the new picture, longer than the old one</svg>\n";

    const UmaskSetting setting(mask);
    EXPECT_EQ("", writeFileWhole(target.string(), picture));

    EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", picture}}), folder.contents());
    struct stat status {};
    ASSERT_EQ(0, stat(target.c_str(), &status));
    EXPECT_EQ(0666 & ~mask, status.st_mode & 07777);
  }
}

TEST(WriteFileWholeTest, CreatesAFileWhereThereWasNone) {
  const ScratchFolder folder;
  const std::string picture = "<svg/>\n";
  EXPECT_EQ("", writeFileWhole((folder.path() / "new.svg").string(), picture));
  EXPECT_EQ((std::map<std::string, std::string>{{"new.svg", picture}}), folder.contents());
}

}  // namespace
