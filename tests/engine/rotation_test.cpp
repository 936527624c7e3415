// The rotation of a write: the previous file kept as the .bak and read when
// the file is not whole, and failed or killed writes that leave one whole
// version on the disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/storage_fixture.h"

namespace engine_test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

TEST_F(StorageTest, EveryWriteKeepsThePreviousFileAsBak) {
  {
    IniFile f = store().open("s.ini");
    f.write_real("S", "k", 1);
    ASSERT_TRUE(f.close());
  }
  EXPECT_FALSE(fs::exists(path("s.ini.bak")));
  {
    IniFile f = store().open("s.ini");
    f.write_real("S", "k", 2);
    ASSERT_TRUE(f.close());
  }
  EXPECT_EQ(read_bytes(path("s.ini")), "[S]\nk=2\n");
  EXPECT_EQ(read_bytes(path("s.ini.bak")), "[S]\nk=1\n");
  EXPECT_FALSE(fs::exists(path("s.ini.tmp")));
}

TEST_F(StorageTest, AMissingOrUnreadableFileFallsBackToItsBak) {
  struct Case {
    std::string_view what;
    void (*break_file)(const fs::path& file);
  };
  const Case cases[] = {
      {"file missing", [](const fs::path& p) { fs::remove(p); }},
      {"a folder in its place",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(path("f.ini"), ec);
    put_file("f.ini", "[S]\nk=new\n");
    write_bytes(path("f.ini.bak"), "[S]\nk=old\n");
    c.break_file(path("f.ini"));
    store().forget();
    EXPECT_TRUE(store().exists("f.ini")) << c.what;
    EXPECT_EQ(store().open("f.ini").read_text("S", "k", "none"), "old") << c.what;
  }
}

// A whole file can still hold no game: binary junk, or a file cut short. With
// a whole .bak beside it, the .bak is read, and the next write replaces the
// damaged file without pushing the .bak out. CR line ends are line ends, so a
// file saved with them is no damage.
TEST_F(StorageTest, ADamagedFileYieldsToAWholeBakAndIsNeverRotatedOverIt) {
  const std::string bak = "[A]\na=1\nb=2\n[B]\nc=old\n";
  struct Case {
    std::string_view what;
    std::string main;
    std::string_view reads;  // the value of [B] c
  };
  const Case cases[] = {
      {"NUL bytes", std::string(64, '\0'), "old"},
      {"binary junk",
       "\x7f"
       "ELF\x02\x01\x01\0\0\0[B]\nc=junk\n"s,
       "old"},
      {"a NUL in a good file", "[A]\na=1\nb=2\n[B]\nc=new\0\n"s, "old"},
      {"cut short", "[A]\na=1\nb=2\n[B]\n", "old"},
      {"CR line ends", "[A]\ra=1\rb=2\r[B]\rc=new\r", "new"},
      {"as many keys", "[A]\na=1\nb=2\n[B]\nc=new\n", "new"},
      {"more keys", "[A]\na=1\nb=2\nd=4\n[B]\nc=new\n", "new"},
  };
  std::vector<std::string> reports;
  store().set_report([&](std::string_view line) { reports.emplace_back(line); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports.clear();
    write_bytes(path("d.ini.bak"), bak);
    put_file("d.ini", c.main);
    const bool damaged = c.reads == "old";
    {
      IniFile f = store().open("d.ini");
      EXPECT_EQ(f.read_text("B", "c", "none"), c.reads);
      EXPECT_EQ(f.read_text("A", "b", "none"), "2");
      EXPECT_EQ(reports.size(), damaged ? 1u : 0u);
      if (damaged) {
        EXPECT_NE(reports[0].find(path("d.ini").string() + " is damaged"), std::string::npos)
            << reports[0];
        EXPECT_NE(reports[0].find("reading " + path("d.ini.bak").string() + " instead"),
                  std::string::npos)
            << reports[0];
      }
      // Reading wrote nothing.
      (void)f.close();
      EXPECT_EQ(read_bytes(path("d.ini")), c.main);
    }
    IniFile f = store().open("d.ini");
    f.write_text("B", "c", "written");
    ASSERT_TRUE(f.close());
    EXPECT_EQ(read_bytes(path("d.ini.bak")), damaged ? bak : c.main);
    store().forget();
    EXPECT_EQ(store().open("d.ini").read_text("B", "c", "none"), "written");
    EXPECT_EQ(store().open("d.ini").read_text("A", "a", "none"), "1");
  }
}

// Without a whole .bak a damaged file is read for what it holds, as a file
// that holds only some sections is: its good lines count, the junk does not.
TEST_F(StorageTest, ADamagedOrPartialFileWithoutABakIsReadForWhatItHolds) {
  struct Case {
    std::string_view what;
    std::string main;
    std::string_view bak;  // "" for none
  };
  const Case cases[] = {
      {"junk around good lines", "\x01\x02\n[Settings]\nmusic=0.25\n\0\0\n"s, ""},
      {"only one section", "[Settings]\nmusic=0.25\n", ""},
      {"a .bak that is damaged too", "[Settings]\nmusic=0.25\n",
       "[Settings]\nmusic=1\nsound=1\n\0"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path("p.ini.bak"));
    if (!c.bak.empty()) write_bytes(path("p.ini.bak"), c.bak);
    put_file("p.ini", c.main);
    EXPECT_EQ(store().open("p.ini").read_text("Settings", "music", "none"), "0.25");
    EXPECT_EQ(read_bytes(path("p.ini")), c.main);
  }
}

// Ways for a write to fail on the way to the disk. Each runs with an old save
// in place, which must come out byte for byte as it was.
struct FailingWrite {
  std::string_view what;
  void (*arrange)(const fs::path& folder);
  void (*undo)();
};

rlim_t g_old_fsize = RLIM_INFINITY;
void (*g_old_sigxfsz)(int) = SIG_DFL;

const FailingWrite kFailingWrites[] = {
    {"the temporary file cannot be created",
     [](const fs::path& folder) { fs::create_directory(folder / "s.ini.tmp"); }, [] {}},
    {"the disk fills up while writing",
     [](const fs::path&) {
       // A file size limit makes write() fail part-way, as a full disk does.
       rlimit lim{};
       getrlimit(RLIMIT_FSIZE, &lim);
       g_old_fsize = lim.rlim_cur;
       lim.rlim_cur = 4096;
       g_old_sigxfsz = signal(SIGXFSZ, SIG_IGN);
       setrlimit(RLIMIT_FSIZE, &lim);
     },
     [] {
       rlimit lim{};
       getrlimit(RLIMIT_FSIZE, &lim);
       lim.rlim_cur = g_old_fsize;
       setrlimit(RLIMIT_FSIZE, &lim);
       signal(SIGXFSZ, g_old_sigxfsz);
     }},
};

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileWholeAndReportsIt) {
  const std::string old = "[S]\nk=old\n";
  for (const FailingWrite& c : kFailingWrites) {
    std::error_code ec;
    fs::remove_all(path("s.ini.tmp"), ec);
    put_file("s.ini", old);
    IniFile f = store().open("s.ini");
    for (int i = 0; i < 2000; ++i) f.write_real("Big", "key" + std::to_string(i), i * 0.1);
    f.write_text("S", "k", "new");
    c.arrange(dir_);
    const bool ok = f.close();
    c.undo();
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(read_bytes(path("s.ini")), old) << c.what;
    // The failed text stays in memory, for the program to go on from, but is
    // not passed off as saved: the store holds it as unsaved, and the disk
    // still reads as it was.
    EXPECT_EQ(store().open("s.ini").read_text("S", "k", ""), "new") << c.what;
    EXPECT_NE(store().unsaved("s.ini"), nullptr) << c.what;
    store().forget();
    EXPECT_EQ(store().open("s.ini").read_text("S", "k", ""), "old") << c.what;
  }
}

TEST_F(StorageTest, AFolderThatCannotBeMadeFailsTheWrite) {
  write_bytes(dir_ / "plainfile", "x");
  IniStore blocked(dir_ / "plainfile" / "saves");
  IniFile f = blocked.open("s.ini");
  f.write_real("S", "k", 1);
  EXPECT_FALSE(f.close());
  ASSERT_NE(blocked.unsaved("s.ini"), nullptr);
  EXPECT_EQ(blocked.unsaved("s.ini")->error, ENOTDIR);
  EXPECT_EQ(engine::short_reason(ENOTDIR), "the save folder is a file");
  EXPECT_FALSE(fs::exists(dir_ / "plainfile" / "saves"));
  // Only in memory: nothing of it is on the disk to read after a restart.
  blocked.forget();
  EXPECT_FALSE(blocked.exists("s.ini"));
}

TEST_F(StorageTest, AKillDuringWritesLeavesOneWholeVersion) {
  // The two versions the writer alternates between, as the store writes them.
  std::string versions[2];
  for (int v = 0; v < 2; ++v) {
    IniStore scratch(dir_ / ("v" + std::to_string(v)));
    IniFile f = scratch.open("k.ini");
    for (int i = 0; i < 6808; ++i) {
      f.write_text("Blocks", std::to_string(i), v == 0 ? "obj_dirt" : "none");
    }
    ASSERT_TRUE(f.close());
    versions[v] = read_bytes(dir_ / ("v" + std::to_string(v)) / "k.ini");
  }
  write_bytes(path("k.ini"), versions[0]);
  for (int round = 0; round < 5; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      IniStore writer(dir_);
      for (int n = 0;; ++n) {
        IniFile f = writer.open("k.ini");
        for (int i = 0; i < 6808; ++i) {
          f.write_text("Blocks", std::to_string(i), n % 2 == 0 ? "obj_dirt" : "none");
        }
        (void)f.close();
      }
    }
    // While it writes, the file's name always names a file.
    int missing = 0;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::microseconds(20000 + round * 7000);
    while (std::chrono::steady_clock::now() < until) missing += fs::exists(path("k.ini")) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "round " << round;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    store().forget();
    ASSERT_TRUE(store().exists("k.ini")) << "round " << round;
    // The file and its .bak are whole versions.
    for (const std::string_view name : {"k.ini", "k.ini.bak"}) {
      if (name == "k.ini.bak" && !fs::exists(path(name))) continue;
      const std::string seen = read_bytes(path(name));
      EXPECT_TRUE(seen == versions[0] || seen == versions[1]) << name << ", round " << round;
    }
  }
}

// A disk on which one kind of call fails with a chosen error, on a path that
// ends as given (a read, on a file so named; writes and flushes on any
// descriptor); the rest is the real disk.
class FailingDisk : public engine::Disk {
 public:
  enum class Call { open, read, write, fsync, rename, unlink };
  FailingDisk(Call call, std::string_view path_end, int error)
      : call_(call), path_end_(path_end), error_(error) {}

  int open(const char* path, int flags, mode_t mode) override {
    if (fails(Call::open, path)) return fail();
    const int fd = Disk::open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  ssize_t read(int fd, void* buf, std::size_t n) override {
    return fails(Call::read, paths_[fd]) ? fail() : Disk::read(fd, buf, n);
  }
  int close(int fd) override {
    paths_.erase(fd);
    return Disk::close(fd);
  }
  ssize_t write(int fd, const void* buf, std::size_t n) override {
    const bool failing = fails(Call::write, paths_[fd]);
    // A full disk takes part of the text first.
    if (failing && n > 100) return Disk::write(fd, buf, 100);
    return failing ? fail() : Disk::write(fd, buf, n);
  }
  int fsync(int fd) override { return fails(Call::fsync, paths_[fd]) ? fail() : Disk::fsync(fd); }
  int rename(const char* from, const char* to) override {
    return fails(Call::rename, from) ? fail() : Disk::rename(from, to);
  }
  int unlink(const char* path) override {
    return fails(Call::unlink, path) ? fail() : Disk::unlink(path);
  }

 private:
  [[nodiscard]] bool fails(Call call, std::string_view path) const {
    return call == call_ && path.ends_with(path_end_);
  }
  int fail() const {
    errno = error_;
    return -1;
  }
  Call call_;
  std::string path_end_;
  int error_;
  std::map<int, std::string> paths_;  // what each open descriptor was opened on
};

// A store whose report lines are kept.
class ReportingStorageTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    store().set_report([this](std::string_view line) { reports_.emplace_back(line); });
  }
  [[nodiscard]] std::string reports() const {
    std::string all;
    for (const std::string& r : reports_) all += r + "\n";
    return all;
  }
  std::vector<std::string> reports_;
};

bool is_regular(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}
bool is_there(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

TEST_F(ReportingStorageTest, AWriteThatFailsOnTheWayLeavesTheDiskAsItWasAndKeepsTheText) {
  using Call = FailingDisk::Call;
  struct Case {
    std::string_view what;
    Call call;
    std::string_view path_end;
    int error;
    std::string_view reason;  // what the player is told
    std::string_view step;    // what the report names
  };
  const Case cases[] = {
      {"the disk is full", Call::write, "", ENOSPC, "disk full", "cannot write"},
      {"the file size limit is reached", Call::write, "", EFBIG, "file too large", "cannot write"},
      {"the folder denies a new file", Call::open, "s.ini.tmp", EACCES, "permission denied",
       "cannot create"},
      {"the disk is read-only", Call::open, "s.ini.tmp", EROFS, "read-only disk", "cannot create"},
      {"the flush fails", Call::fsync, "", EIO, "disk error", "cannot flush"},
      {"a leftover cannot be removed", Call::unlink, "s.ini.tmp", EACCES, "permission denied",
       "cannot remove"},
      {"the copy of the old file cannot be created", Call::open, "s.ini.bak.tmp", EACCES,
       "permission denied", "cannot create"},
      {"the disk fills up while copying the old file", Call::write, "s.ini.bak.tmp", ENOSPC,
       "disk full", "cannot write"},
      {"the copy of the old file cannot be flushed", Call::fsync, "s.ini.bak.tmp", EIO,
       "disk error", "cannot flush"},
      {"the copy of the old file cannot become the .bak", Call::rename, "s.ini.bak.tmp", EACCES,
       "permission denied", "cannot keep the previous file as"},
      {"the new file cannot take the name", Call::rename, "s.ini.tmp", EACCES, "permission denied",
       "cannot replace"},
  };
  const std::string main = "[S]\nk=main\n";
  const std::string bak = "[S]\nk=bak\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports_.clear();
    store().use_disk(engine::system_disk());
    put_file("s.ini", main);
    write_bytes(path("s.ini.bak"), bak);
    FailingDisk disk(c.call, c.path_end, c.error);
    store().use_disk(disk);
    IniFile f = store().open("s.ini");
    f.write_text("S", "k", "new");
    EXPECT_FALSE(f.close());

    EXPECT_EQ(read_bytes(path("s.ini")), main);
    // The old file was already copied to the .bak when the last step failed.
    EXPECT_EQ(read_bytes(path("s.ini.bak")), c.step == "cannot replace" ? main : bak);
    EXPECT_FALSE(is_there(path("s.ini.tmp")));
    EXPECT_FALSE(is_there(path("s.ini.bak.tmp")));
    const engine::WriteFailure* failed = store().unsaved("s.ini");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->error, c.error);
    EXPECT_EQ(engine::short_reason(failed->error), c.reason);
    EXPECT_TRUE(failed->what.starts_with(c.step)) << failed->what;
    EXPECT_NE(reports().find(path("s.ini").string()), std::string::npos) << reports();
    EXPECT_NE(reports().find(failed->what), std::string::npos) << reports();
    // The program goes on from what it wrote.
    EXPECT_TRUE(store().exists("s.ini"));
    EXPECT_EQ(store().open("s.ini").read_text("S", "k", ""), "new");

    // Once the disk takes it again, the held text goes out and the old file is the .bak.
    store().use_disk(engine::system_disk());
    EXPECT_TRUE(store().write_back("s.ini"));
    EXPECT_EQ(store().unsaved("s.ini"), nullptr);
    EXPECT_EQ(read_bytes(path("s.ini")), "[S]\nk=new\n");
    EXPECT_EQ(read_bytes(path("s.ini.bak")), main);
    EXPECT_TRUE(store().write_back("s.ini"));  // nothing left to write
  }
}

TEST_F(ReportingStorageTest, AFirstWriteThatFailsLeavesNoFileButTheTextInMemory) {
  FailingDisk disk(FailingDisk::Call::write, "", ENOSPC);
  store().use_disk(disk);
  IniFile f = store().open("n.ini");
  EXPECT_FALSE(store().exists("n.ini"));
  f.write_real("S", "k", 5);
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_TRUE(store().exists("n.ini"));
  EXPECT_EQ(store().open("n.ini").read_real("S", "k", 0), 5);
  // An open and close that only read tries nothing, and leaves it unsaved.
  { (void)store().open("n.ini").close(); }
  EXPECT_NE(store().unsaved("n.ini"), nullptr);
  // A deleted file is deleted in memory too.
  EXPECT_TRUE(store().remove("n.ini"));
  EXPECT_FALSE(store().exists("n.ini"));
  EXPECT_EQ(store().unsaved("n.ini"), nullptr);
}

// Something planted at one of the three names of a file: a FIFO (which would
// hold an open for writing, or for reading, forever), a link to a file that
// must never be written through, or a folder.
enum class Planted { fifo, link, folder };

void plant(Planted what, const fs::path& at, const fs::path& victim) {
  std::error_code ec;
  fs::remove_all(at, ec);
  switch (what) {
    case Planted::fifo:
      ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
      break;
    case Planted::link:
      fs::create_symlink(victim, at);
      break;
    case Planted::folder:
      fs::create_directory(at);
      write_bytes(at / "inside", "x");
      break;
  }
}

fs::file_type type_of(Planted what) {
  switch (what) {
    case Planted::fifo:
      return fs::file_type::fifo;
    case Planted::link:
      return fs::file_type::symlink;
    case Planted::folder:
      return fs::file_type::directory;
  }
  return fs::file_type::none;
}

TEST_F(ReportingStorageTest, APlantedFileIsNeverFollowedOrWaitedOnAndTheNewestWholeSaveStays) {
  struct Case {
    std::string_view at;  // "", ".bak" or ".tmp" after the file's name
    Planted what;
    std::string_view reads;  // the value read on opening
    bool saves;
    std::string_view main_after, bak_after;  // the values on the disk after the write
  };
  // The file holds k=main and its .bak k=bak, unless the planted thing took its place.
  const Case cases[] = {
      {"", Planted::fifo, "bak", true, "new", "bak"},
      {"", Planted::link, "bak", true, "new", "bak"},
      {"", Planted::folder, "bak", false, "", "bak"},
      {".bak", Planted::fifo, "main", true, "new", "main"},
      {".bak", Planted::link, "main", true, "new", "main"},
      {".bak", Planted::folder, "main", false, "main", ""},
      {".tmp", Planted::fifo, "main", true, "new", "main"},
      {".tmp", Planted::link, "main", true, "new", "main"},
      {".tmp", Planted::folder, "main", false, "main", "bak"},
  };
  const fs::path victim = dir_ / "victim";
  const auto value = [](const fs::path& p) -> std::string {
    if (!is_regular(p)) return "";
    const auto v = engine::ini_lookup(read_bytes(p), "S", "k");
    return v.value_or("?");
  };
  for (const Case& c : cases) {
    const fs::path planted = path("p.ini" + std::string(c.at));
    SCOPED_TRACE("a " +
                 std::string(c.what == Planted::fifo   ? "FIFO"
                             : c.what == Planted::link ? "link"
                                                       : "folder") +
                 " at p.ini" + std::string(c.at));
    reports_.clear();
    for (const char* name : {"p.ini", "p.ini.bak", "p.ini.tmp"}) fs::remove_all(path(name));
    write_bytes(path("p.ini"), "[S]\nk=main\n");
    write_bytes(path("p.ini.bak"), "[S]\nk=bak\n");
    write_bytes(victim, "[S]\nk=victim\n");
    plant(c.what, planted, victim);
    store().forget();

    // Opening and closing only to read changes nothing.
    {
      IniFile f = store().open("p.ini");
      EXPECT_EQ(f.read_text("S", "k", ""), c.reads);
      EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(fs::symlink_status(planted).type(), type_of(c.what));
    if (c.at.empty()) {
      EXPECT_NE(reports().find(planted.string()), std::string::npos) << reports();
    }

    IniFile f = store().open("p.ini");
    f.write_text("S", "k", "new");
    EXPECT_EQ(f.close(), c.saves);
    EXPECT_EQ(value(path("p.ini")), c.main_after);
    EXPECT_EQ(value(path("p.ini.bak")), c.bak_after);
    EXPECT_EQ(read_bytes(victim), "[S]\nk=victim\n");
    if (c.saves) {
      EXPECT_TRUE(is_regular(path("p.ini")));
      EXPECT_FALSE(is_there(path("p.ini.tmp")));
      EXPECT_EQ(store().unsaved("p.ini"), nullptr);
    } else {
      // A folder is never removed: it stays where it was, and the failure says so.
      EXPECT_EQ(fs::symlink_status(planted).type(), fs::file_type::directory);
      EXPECT_TRUE(fs::exists(planted / "inside"));
      ASSERT_NE(store().unsaved("p.ini"), nullptr);
      EXPECT_EQ(engine::short_reason(store().unsaved("p.ini")->error), "a folder is in the way");
      EXPECT_EQ(store().open("p.ini").read_text("S", "k", ""), "new");
    }
  }
}

// A file in the save's place that is not whole: it yields to a whole .bak,
// which it is never rotated over, and without one it is left as it is.
TEST_F(ReportingStorageTest, AFileThatIsNotWholeYieldsToItsBakAndIsNeverRotatedOverIt) {
  using Call = FailingDisk::Call;
  struct Case {
    std::string_view what;
    void (*make)(const fs::path& file);
    std::optional<FailingDisk> disk;  // for what root cannot be kept from reading
    bool usable_alone;                // without a .bak, the file is read as it stands (no keys)
  };
  const Case cases[] = {
      {"an empty file", [](const fs::path& p) { write_bytes(p, ""); }, std::nullopt, true},
      {"a file one byte over the size cap",
       [](const fs::path& p) {
         write_bytes(p, "[S]\nk=huge\n");
         fs::resize_file(p, engine::kMaxFileBytes + 1);
       },
       std::nullopt, false},
      {"a sparse file of 8 GB",
       [](const fs::path& p) {
         write_bytes(p, "[S]\nk=huge\n");
         fs::resize_file(p, std::uintmax_t{8} << 30);
       },
       std::nullopt, false},
      {"a file that cannot be opened", [](const fs::path& p) { write_bytes(p, "[S]\nk=locked\n"); },
       FailingDisk(Call::open, "/f.ini", EACCES), false},
      {"a file that cannot be read", [](const fs::path& p) { write_bytes(p, "[S]\nk=bad\n"); },
       FailingDisk(Call::read, "/f.ini", EIO), false},
  };
  for (Case c : cases) {
    for (const bool with_bak : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (with_bak ? " with a whole .bak" : " alone"));
      reports_.clear();
      store().use_disk(engine::system_disk());
      for (const char* name : {"f.ini", "f.ini.bak"}) fs::remove_all(path(name));
      c.make(path("f.ini"));
      if (with_bak) write_bytes(path("f.ini.bak"), "[S]\nk=bak\n");
      const auto size = fs::file_size(path("f.ini"));
      store().forget();
      if (c.disk) store().use_disk(*c.disk);

      EXPECT_EQ(store().exists("f.ini"), with_bak || c.usable_alone);
      {
        IniFile f = store().open("f.ini");
        EXPECT_EQ(f.read_text("S", "k", "none"), with_bak ? "bak" : "none");
        EXPECT_TRUE(f.close());
      }
      if (!c.usable_alone || with_bak) {
        EXPECT_NE(reports().find(path("f.ini").string()), std::string::npos) << reports();
      }
      // Reading never writes.
      EXPECT_EQ(fs::file_size(path("f.ini")), size);
      EXPECT_EQ(is_there(path("f.ini.bak")), with_bak);
      if (with_bak) {
        EXPECT_EQ(read_bytes(path("f.ini.bak")), "[S]\nk=bak\n");
      }

      // A write that succeeds replaces the file and keeps the whole .bak.
      IniFile f = store().open("f.ini");
      f.write_text("S", "k", "new");
      EXPECT_TRUE(f.close());
      store().use_disk(engine::system_disk());
      EXPECT_EQ(read_bytes(path("f.ini")), "[S]\nk=new\n");
      EXPECT_EQ(is_there(path("f.ini.bak")), with_bak);
      if (with_bak) {
        EXPECT_EQ(read_bytes(path("f.ini.bak")), "[S]\nk=bak\n");
      }
    }
  }
}

}  // namespace
}  // namespace engine_test
