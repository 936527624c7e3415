// The INI store: opening, creating, sharing, closing and removing files, and
// the default data folder.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/engine/storage_fixture.h"

namespace engine_test {
namespace {

// Closing creates the file even though nothing was written to it. This differs from an existing
// file, which a close without a change does not touch.
TEST_F(StorageTest, AMissingFileOpensEmptyAndIsCreatedOnClose) {
  EXPECT_FALSE(store().exists("m.ini"));
  IniFile f = store().open("m.ini");
  EXPECT_EQ(f.read_real("S", "k", 7), 7);
  EXPECT_EQ(f.read_text("S", "k", "dflt"), "dflt");
  EXPECT_FALSE(store().exists("m.ini"));  // not before it is closed
  EXPECT_TRUE(f.close());
  EXPECT_TRUE(store().exists("m.ini"));
  EXPECT_TRUE(fs::is_regular_file(path("m.ini")));
}

TEST_F(StorageTest, TheFolderIsCreatedOnTheFirstWrite) {
  // A second store on the same folder, made before the folder exists. It has parsed nothing
  // itself, so its answer at the end has to come from the disk.
  const IniStore nested(dir_ / "a" / "b");
  IniStore store2(dir_ / "a" / "b");
  IniFile f = store2.open("x.ini");
  f.write_real("S", "k", 1);
  ASSERT_TRUE(f.close());
  EXPECT_TRUE(fs::is_regular_file(dir_ / "a" / "b" / "x.ini"));
  EXPECT_TRUE(nested.exists("x.ini"));
}

// Handles opened from one store under one name share a single parsed copy. The test follows k
// through it: 1 from the disk, still 1 after the file is changed to 2 from outside, 3 through a
// handle, and 4 once the copy has been forgotten.
TEST_F(StorageTest, AFileIsParsedOnceAndWritesGoThroughTheSharedCopy) {
  put_file("c.ini", "[S]\nk=1\n");
  IniFile a = store().open("c.ini");
  EXPECT_EQ(a.read_real("S", "k", 0), 1);
  // Changed behind the store's back: the parsed copy stands until forget().
  write_bytes(path("c.ini"), "[S]\nk=2\n");
  EXPECT_EQ(store().open("c.ini").read_real("S", "k", 0), 1);

  // A write through one file is seen by every other open file and later opens.
  IniFile b = store().open("c.ini");
  a.write_real("S", "k", 3);
  // Seen through b before a is closed, so sharing does not depend on the write having reached the
  // disk.
  EXPECT_EQ(b.read_real("S", "k", 0), 3);
  EXPECT_EQ(store().open("c.ini").read_real("S", "k", 0), 3);
  ASSERT_TRUE(a.close());
  // The k=2 put there from outside is overwritten: closing writes out the shared copy and does not
  // merge in what the disk holds by then.
  EXPECT_EQ(read_bytes(path("c.ini")), "[S]\nk=3\n");

  write_bytes(path("c.ini"), "[S]\nk=4\n");
  store().forget();
  EXPECT_EQ(store().open("c.ini").read_real("S", "k", 0), 4);
}

// The content has spaces around = and a comment, neither of which the writer would reproduce.
// Unchanged bytes therefore show that no write took place, and the absence of a .bak shows that no
// rotation did either.
TEST_F(StorageTest, ClosingWithoutAChangeLeavesTheFileAlone) {
  put_file("u.ini", "[S]\nk = 1\n; a comment the writer would drop\n");
  {
    IniFile f = store().open("u.ini");
    EXPECT_EQ(f.read_real("S", "k", 0), 1);
    EXPECT_TRUE(f.close());
  }
  EXPECT_EQ(read_bytes(path("u.ini")), "[S]\nk = 1\n; a comment the writer would drop\n");
  EXPECT_FALSE(fs::exists(path("u.ini.bak")));
}

TEST_F(StorageTest, AMovedFileClosesOnceAndTheDestructorCloses) {
  {
    IniFile a = store().open("mv.ini");
    a.write_real("S", "k", 1);
    // The duty to write moves to b along with the pending change. Closing a then succeeds without
    // creating the file, which the next check confirms.
    IniFile b = std::move(a);
    EXPECT_TRUE(a.close());  // NOLINT: a moved-from file has nothing left to write
    EXPECT_FALSE(fs::exists(path("mv.ini")));
  }  // b's destructor writes
  EXPECT_EQ(read_bytes(path("mv.ini")), "[S]\nk=1\n");
}

// Two writes are needed before the removal, since the second one creates the .bak. If remove()
// left that behind, the fallback to the .bak would bring the deleted save back.
TEST_F(StorageTest, RemoveDeletesTheFileAndItsBakForGood) {
  {
    IniFile f = store().open("r.ini");
    f.write_real("S", "k", 1);
    ASSERT_TRUE(f.close());
    f = store().open("r.ini");
    f.write_real("S", "k", 2);
    ASSERT_TRUE(f.close());
  }
  ASSERT_TRUE(fs::exists(path("r.ini.bak")));
  EXPECT_TRUE(store().remove("r.ini"));
  EXPECT_FALSE(store().exists("r.ini"));
  EXPECT_FALSE(fs::exists(path("r.ini")));
  EXPECT_FALSE(fs::exists(path("r.ini.bak")));
  // A deleted save does not come back from the cache or the .bak.
  EXPECT_EQ(store().open("r.ini").read_real("S", "k", -1), -1);
  // Removing what is not there is not a failure.
  EXPECT_TRUE(store().remove("never.ini"));
}

// The environment belongs to the whole process, so the test's changes would reach later tests if
// they were not taken back.
class DefaultFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // Copied into a string because a later setenv() may invalidate the pointer from getenv(). An
      // empty optional marks a variable that was not set, which is different from one set to ""
      // and is restored differently.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Without HOME the home folder is the one the password database gives the
// user (the folder the program was started from is no place for saves).
TEST_F(DefaultFolderTest, FollowsTheDataHomeThenTheHomeFolder) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const fs::path own = fs::path(user->pw_dir) / ".local" / "share" / "rockbore";
  struct Case {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    fs::path expected;
  };
  const Case cases[] = {
      {"/data", "/home/u", "/data/rockbore"},
      {"", "/home/u", "/home/u/.local/share/rockbore"},  // not "/rockbore"
      {"relative/dir", "/home/u", "/home/u/.local/share/rockbore"},
      {nullptr, "/home/u", "/home/u/.local/share/rockbore"},
      {nullptr, "", own},
      {nullptr, nullptr, own},
      {"", "", own},
      {nullptr, "relative/home", own},
  };
  for (const Case& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    if (c.home) {
      setenv("HOME", c.home, 1);
    } else {
      unsetenv("HOME");
    }
    EXPECT_EQ(IniStore::default_folder(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

// A user the password database does not know, with neither variable set, has
// no folder for saves: the store saves nowhere, and says so on each write.
TEST_F(DefaultFolderTest, NoHomeFolderIsNoFolderAndAStoreWithoutOneSavesNothing) {
  if (geteuid() == 0) {
    const pid_t child = fork();
    if (child == 0) {
      unsetenv("XDG_DATA_HOME");
      unsetenv("HOME");
      // A user id no entry names.
      if (setuid(54321) != 0 || getpwuid(54321) != nullptr) _exit(2);
      _exit(IniStore::default_folder().has_value() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const fs::path here = fs::current_path();
  IniStore nowhere{fs::path()};
  IniFile f = nowhere.open("s.ini");
  f.write_real("S", "k", 1);
  EXPECT_FALSE(f.close());
  ASSERT_NE(nowhere.unsaved("s.ini"), nullptr);
  EXPECT_EQ(engine::short_reason(nowhere.unsaved("s.ini")->error), "no folder to save in");
  // The game goes on from what it tried to write; nothing reached the disk.
  EXPECT_EQ(nowhere.open("s.ini").read_real("S", "k", 0), 1);
  EXPECT_FALSE(fs::exists(here / "s.ini"));
  EXPECT_TRUE(nowhere.replace("s.ini", "[S]\nk=2\n").has_value());
  EXPECT_FALSE(fs::exists(here / "s.ini"));
}

}  // namespace
}  // namespace engine_test
