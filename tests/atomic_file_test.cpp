// writeFileWhole and AtomicFile: the new file appears whole with the mode of
// the one it replaces (or an ordinary one), through any symbolic links to it,
// or the call says why not and leaves the folder exactly as it was.
#include "atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) { writeFile(path.string(), text); }

const std::string earlierPicture = "<svg>the earlier picture</svg>\n";

struct FailureCase {
  const char* name;
  // Prepares the folder and gives the path to write to.
  std::function<fs::path(const fs::path& folder)> arrange;
  int error;  // whose text the call must return
  // Permission bits do not stop root: the write is made as nobody then.
  bool asAnotherUser = false;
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

// writeFileWhole() in a child process that runs as nobody when this one runs
// as root; the reason it gives comes back through a pipe.
std::string writeAsAnotherUser(const std::string& path, const std::string& contents) {
  int channel[2] = {-1, -1};
  if (pipe(channel) != 0) {
    return std::string("pipe: ") + std::strerror(errno);
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    constexpr uid_t kNobody = 65534;
    const bool changed = geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0);
    const std::string reason = changed ? writeFileWhole(path, contents) : "cannot become nobody";
    const bool sent =
        write(channel[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  std::string reason;
  char buffer[256];
  for (ssize_t got = 0; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
    reason.append(buffer, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(0, status) << "the child did not report";
  return reason;
}

class WriteFileWholeFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFileWholeFailureTest, SaysWhyAndLeavesTheFolderAsItWas) {
  const FailureCase& failure = GetParam();
  const TempFolder folder;
  const fs::path target = failure.arrange(fs::path(folder.path()));
  const auto before = folder.contents();

  std::string reason;
  if (failure.error == EFBIG) {
    const FileSizeLimit limit(4096);
    reason = writeFileWhole(target.string(), failure.contents);
  } else if (failure.asAnotherUser) {
    reason = writeAsAnotherUser(target.string(), failure.contents);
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
                                ENOENT},
                    FailureCase{"ParentIsARegularFile",
                                [](const fs::path& folder) {
                                  writeText(folder / "picture.svg", earlierPicture);
                                  return folder / "picture.svg" / "picture.svg";
                                },
                                ENOTDIR},
                    FailureCase{"TargetIsAFolder",
                                [](const fs::path& folder) {
                                  fs::create_directory(folder / "picture.svg");
                                  writeText(folder / "picture.svg" / "inside.svg", earlierPicture);
                                  return folder / "picture.svg";
                                },
                                EISDIR},
                    FailureCase{"WriteFailsPartWay",
                                [](const fs::path& folder) {
                                  writeText(folder / "picture.svg", earlierPicture);
                                  return folder / "picture.svg";
                                },
                                EFBIG, false, std::string(std::size_t{64} * 1024, 'x')},
                    FailureCase{"FolderNotWritable",
                                [](const fs::path& folder) {
                                  // Others may enter the scratch folder, not write the locked one.
                                  fs::permissions(folder, fs::perms::owner_all |
                                                              fs::perms::others_read |
                                                              fs::perms::others_exec);
                                  fs::create_directory(folder / "locked");
                                  writeText(folder / "locked" / "picture.svg", earlierPicture);
                                  fs::permissions(folder / "locked", fs::perms::owner_read |
                                                                         fs::perms::owner_exec |
                                                                         fs::perms::others_read |
                                                                         fs::perms::others_exec);
                                  return folder / "locked" / "picture.svg";
                                },
                                EACCES, true},
                    FailureCase{"TargetNotWritable",
                                [](const fs::path& folder) {
                                  // Anyone may write the folder, so only the file's own
                                  // mode stops the rename over it.
                                  fs::permissions(folder, fs::perms::all);
                                  writeText(folder / "picture.svg", earlierPicture);
                                  fs::permissions(folder / "picture.svg",
                                                  fs::perms::owner_read | fs::perms::group_read |
                                                      fs::perms::others_read);
                                  return folder / "picture.svg";
                                },
                                EACCES, true},
                    FailureCase{"LinkLoop",
                                [](const fs::path& folder) {
                                  fs::create_symlink("b.svg", folder / "a.svg");
                                  fs::create_symlink("a.svg", folder / "b.svg");
                                  return folder / "a.svg";
                                },
                                ELOOP},
                    FailureCase{"LinkIntoAMissingFolder",
                                [](const fs::path& folder) {
                                  fs::create_symlink("missing/picture.svg", folder / "link.svg");
                                  return folder / "link.svg";
                                },
                                ENOENT}),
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

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(0, stat(path.c_str(), &status)) << path;
  return status.st_mode & 07777;
}

TEST(WriteFileWholeTest, ReplacesAnEarlierFileKeepingItsMode) {
  // 0400 too: permission bits do not stop root, who may replace it as a
  // redirect may; set-user-ID does not carry over.
  for (const mode_t earlier :
       {mode_t{0640}, mode_t{0600}, mode_t{0755}, mode_t{0400}, mode_t{04755}}) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
      SCOPED_TRACE("mode " + std::to_string(earlier) + ", umask " + std::to_string(mask));
      const TempFolder folder;
      const fs::path target = fs::path(folder.path()) / "picture.svg";
      writeText(target, earlierPicture);
      ASSERT_EQ(0, chmod(target.c_str(), earlier));
      const std::string picture = "<svg>the new picture, longer than the old one</svg>\n";

      const UmaskSetting setting(mask);
      EXPECT_EQ("", writeFileWhole(target.string(), picture));

      EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", picture}}), folder.contents());
      EXPECT_EQ(earlier & 0777, modeOf(target));
    }
  }
}

TEST(WriteFileWholeTest, CreatesAFileWhereThereWasNoneWithTheUmasksMode) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    const TempFolder folder;
    const std::string picture = "<svg/>\n";
    const UmaskSetting setting(mask);
    // Checked first, which leaves nothing behind.
    EXPECT_EQ("", checkWritable(folder.file("new.svg")));
    EXPECT_TRUE(folder.names().empty());
    EXPECT_EQ("", writeFileWhole(folder.file("new.svg"), picture));
    EXPECT_EQ((std::map<std::string, std::string>{{"new.svg", picture}}), folder.contents());
    EXPECT_EQ(0666 & ~mask, modeOf(folder.file("new.svg")));
  }
}

}  // namespace

namespace {

TEST(WriteFileWholeTest, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& folder)> arrange;  // gives the path to write to
    std::map<std::string, std::string> after;                 // what the folder then holds
  };
  const std::string picture = "<svg>the new picture</svg>\n";
  const Case cases[] = {
      {"a relative link",
       [](const fs::path& folder) {
         fs::create_directory(folder / "real");
         writeText(folder / "real" / "picture.svg", earlierPicture);
         fs::create_symlink("real/picture.svg", folder / "link.svg");
         return folder / "link.svg";
       },
       {{"link.svg", "-> real/picture.svg"}, {"real", "/"}, {"real/picture.svg", picture}}},
      {"a link to a link in another folder, relative to it",
       [](const fs::path& folder) {
         fs::create_directory(folder / "real");
         writeText(folder / "real" / "picture.svg", earlierPicture);
         fs::create_symlink("picture.svg", folder / "real" / "inner.svg");
         fs::create_symlink("real/inner.svg", folder / "outer.svg");
         return folder / "outer.svg";
       },
       {{"outer.svg", "-> real/inner.svg"},
        {"real", "/"},
        {"real/inner.svg", "-> picture.svg"},
        {"real/picture.svg", picture}}},
      {"an absolute link",
       [](const fs::path& folder) {
         writeText(folder / "picture.svg", earlierPicture);
         fs::create_symlink(folder / "picture.svg", folder / "link.svg");
         return folder / "link.svg";
       },
       {}},
      {"a link to a file not there yet",
       [](const fs::path& folder) {
         fs::create_symlink("new.svg", folder / "link.svg");
         return folder / "link.svg";
       },
       {{"link.svg", "-> new.svg"}, {"new.svg", picture}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    const fs::path path = c.arrange(fs::path(folder.path()));
    EXPECT_EQ("", writeFileWhole(path.string(), picture));
    auto expected = c.after;
    if (expected.empty()) {  // the absolute link, which names the folder
      expected = {{"link.svg", "-> " + folder.file("picture.svg")}, {"picture.svg", picture}};
    }
    EXPECT_EQ(expected, folder.contents());
  }
}

TEST(WriteFileWholeTest, TakesTheLongestFileNameAFolderHolds) {
  const TempFolder folder;
  const std::string name = std::string(251, 'p') + ".svg";  // 255 bytes: NAME_MAX
  const std::string picture = "<svg/>\n";
  EXPECT_EQ("", writeFileWhole(folder.file(name), picture));
  EXPECT_EQ((std::map<std::string, std::string>{{name, picture}}), folder.contents());
}

TEST(AtomicFileTest, NamesNothingUntilTheFileIsCommittedWhole) {
  const TempFolder folder;
  const fs::path target = fs::path(folder.path()) / "picture.svg";
  writeText(target, earlierPicture);
  {
    AtomicFile file;
    ASSERT_EQ("", file.create(target.string()));
    // The new file has no name yet, so nothing can leave one behind; the
    // earlier file is untouched.
    EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", earlierPicture}}),
              folder.contents());
  }
  // Never committed: the earlier file as it was.
  EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", earlierPicture}}),
            folder.contents());

  AtomicFile file;
  ASSERT_EQ("", file.create(target.string()));
  EXPECT_EQ("", file.commit("<svg>new</svg>\n"));
  EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", "<svg>new</svg>\n"}}),
            folder.contents());

  // A named pipe is written straight, as a redirect writes it, and opened
  // only then: making ready neither waits for a reader nor replaces it.
  ASSERT_EQ(0, mkfifo(folder.file("pipe").c_str(), 0600));
  AtomicFile pipe;
  EXPECT_EQ("", pipe.create(folder.file("pipe")));
  EXPECT_TRUE(pipe.writesStraight());
  AtomicFile nothing;
  EXPECT_EQ(std::strerror(ENOENT), nothing.create(""));
  EXPECT_EQ(
      (std::map<std::string, std::string>{{"picture.svg", "<svg>new</svg>\n"}, {"pipe", "?"}}),
      folder.contents());
}

struct FileStatus {
  ino_t inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
};

FileStatus statusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(0, stat(path.c_str(), &status)) << path;
  return {status.st_ino, status.st_uid, status.st_gid, status.st_mode & 07777};
}

// An owner and a group that differ, so that the two cannot change places
// unseen; neither need exist, root may give a file to any number.
constexpr uid_t kOwner = 65534;
constexpr gid_t kGroup = 4321;

TEST(WriteFileWholeTest, KeepsTheOwnerAndGroupOfTheFileItReplaces) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root may give a file to another user";
  }
  const TempFolder folder;
  const fs::path target = fs::path(folder.path()) / "picture.svg";
  writeText(target, earlierPicture);
  ASSERT_EQ(0, chown(target.c_str(), kOwner, kGroup));
  ASSERT_EQ(0, chmod(target.c_str(), 0640));
  const FileStatus before = statusOf(target);

  EXPECT_EQ("", writeFileWhole(target.string(), "<svg>root's picture</svg>\n"));

  const FileStatus after = statusOf(target);
  EXPECT_NE(before.inode, after.inode) << "written in place, not replaced";
  EXPECT_EQ(kOwner, after.owner);
  EXPECT_EQ(kGroup, after.group);
  EXPECT_EQ(mode_t{0640}, after.mode);
  EXPECT_EQ("<svg>root's picture</svg>\n", readFile(target.string()));
}

// A process id that no process has: that of a child that has ended.
pid_t idOfAnEndedProcess() {
  const pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// A run killed between naming its new file and renaming it leaves the name
// behind; the next file written into the folder takes it away, but never the
// temporary file of a run that may still be writing it.
TEST(WriteFileWholeTest, RemovesTheTemporaryFilesThatEndedRunsLeftInTheFolder) {
  struct Case {
    const char* what;
    std::string name;
    bool locked;  // by a writer, as a run holds the lock of its own
    bool stays;
  };
  const std::string prefix = ".insertion-sort-explore-";
  const std::string ended = std::to_string(idOfAnEndedProcess());
  const std::string live = std::to_string(getpid());
  const Case cases[] = {
      {"a run that has ended", prefix + ended + "-Ab3xYz", false, false},
      // A run in another process namespace, whose id may be free here.
      {"an id no process has here, locked", prefix + ended + "-Cd4wVu", true, true},
      // Made, and not yet locked.
      {"a process that is running", prefix + live + "-Ef5tSr", false, true},
      {"no process id", prefix + "Gh6qPo", false, true},
      {"not six letters after the id", prefix + ended + "-Ij7", false, true},
      {"another program's", ".other-" + ended + "-Kl8nMm", false, true},
  };
  const TempFolder folder;
  std::vector<Descriptor> locks;
  std::map<std::string, std::string> staying = {{"picture.svg", "<svg/>\n"}};
  for (const Case& c : cases) {
    writeText(fs::path(folder.path()) / c.name, c.what);
    if (c.locked) {
      locks.emplace_back(open(folder.file(c.name).c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(0, flock(locks.back().get(), LOCK_EX | LOCK_NB)) << std::strerror(errno);
    }
    if (c.stays) {
      staying[c.name] = c.what;
    }
  }

  EXPECT_EQ("", writeFileWhole(folder.file("picture.svg"), "<svg/>\n"));

  EXPECT_EQ(staying, folder.contents());
}

// A file replaced is a new file: its other names keep the earlier text, as
// after an editor's save.
TEST(WriteFileWholeTest, LeavesAnotherNameOfTheFileItReplacesAsItWas) {
  const TempFolder folder;
  const fs::path target = fs::path(folder.path()) / "picture.svg";
  writeText(target, earlierPicture);
  fs::create_hard_link(target, fs::path(folder.path()) / "other-name.svg");

  EXPECT_EQ("", writeFileWhole(target.string(), "<svg>new</svg>\n"));

  EXPECT_EQ((std::map<std::string, std::string>{{"other-name.svg", earlierPicture},
                                                {"picture.svg", "<svg>new</svg>\n"}}),
            folder.contents());
}

// Where the user may write the file but not replace it, it is written in
// place, as a redirect writes it: the same file, its other names too, with
// the new text, and nothing else in the folder.
TEST(WriteFileWholeTest, WritesInPlaceAFileTheUserMayWriteButNotReplace) {
  struct Case {
    const char* name;
    fs::perms folderMode;  // of the folder the file is in, the test's own
    bool byAnotherUser;    // whether it holds only when the file is not the writer's
  };
  const fs::perms enter = fs::perms::others_read | fs::perms::others_exec;
  const Case cases[] = {
      {"a folder the user may not write",
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
           fs::perms::group_exec | enter,
       false},
      // The sticky bit keeps others' files from being renamed over (/tmp).
      {"a sticky folder anyone may write", fs::perms::all | fs::perms::sticky_bit, true},
  };
  // A shorter text too, which must not end in what is left of the longer one.
  const std::string pictures[] = {"<svg>the new picture, longer than the old one</svg>\n",
                                  "<svg/>\n"};
  for (const Case& c : cases) {
    for (const std::string& picture : pictures) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(picture.size()) + " bytes over " +
                   std::to_string(earlierPicture.size()));
      if (c.byAnotherUser && geteuid() != 0) {
        continue;  // run as root only, whose files the test then writes as nobody
      }
      const TempFolder folder;
      fs::permissions(folder.path(), fs::perms::owner_all | enter);
      const fs::path inner = fs::path(folder.path()) / "inner";
      fs::create_directory(inner);
      const fs::path target = inner / "picture.svg";
      writeText(target, earlierPicture);
      fs::create_hard_link(target, inner / "other-name.svg");
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::group_write |
                                  fs::perms::others_read | fs::perms::others_write);
      fs::permissions(inner, c.folderMode);
      const FileStatus before = statusOf(target);

      EXPECT_EQ("", writeAsAnotherUser(target.string(), picture));

      EXPECT_EQ(
          (std::map<std::string, std::string>{
              {"inner", "/"}, {"inner/other-name.svg", picture}, {"inner/picture.svg", picture}}),
          folder.contents());
      const FileStatus after = statusOf(target);
      EXPECT_EQ(before.inode, after.inode);
      EXPECT_EQ(before.owner, after.owner);
      EXPECT_EQ(before.mode, after.mode);
    }
  }
}

}  // namespace
