#include "engine/storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::IniFile;
using engine::IniStore;

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_bytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "rockbore-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    store_ = std::make_unique<IniStore>(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  IniStore& store() { return *store_; }
  fs::path path(std::string_view name) const { return dir_ / std::string(name); }

  // Writes a file by hand, as an editor or a crash would leave it, and drops
  // what the store had parsed of it.
  void put_file(std::string_view name, std::string_view bytes) {
    write_bytes(path(name), bytes);
    store().forget();
  }

  fs::path dir_;
  std::unique_ptr<IniStore> store_;
};

TEST_F(StorageTest, NumbersComeBackExactlyFromTheDisk) {
  const double values[] = {0.1,
                           1.0 / 3.0,
                           -0.0,
                           150,
                           -2.5,
                           123456789.123456789,
                           1.234,
                           5e-324,
                           1e-300,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest(),
                           0.30000000000000004};
  {
    IniFile f = store().open("n.ini");
    for (std::size_t i = 0; i < std::size(values); ++i) {
      f.write_real("N", "k" + std::to_string(i), values[i]);
    }
    ASSERT_TRUE(f.close());
  }
  store().forget();
  const IniFile f = store().open("n.ini");
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const double got = f.read_real("N", "k" + std::to_string(i), 99);
    EXPECT_EQ(got, values[i]) << "value " << i;
    EXPECT_EQ(std::signbit(got), std::signbit(values[i])) << "value " << i;
  }
}

TEST_F(StorageTest, ValuesThatAreNotFiniteNumbersReadAsTheDefault) {
  struct Case {
    std::string_view text;
    std::optional<double> number;  // none: the default
  };
  const Case cases[] = {
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"-nan", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"infinity", std::nullopt},
      {"1e999", std::nullopt},
      {"-1e999", std::nullopt},
      {"0x10", std::nullopt},
      {"+-3", std::nullopt},
      {"++3", std::nullopt},
      {"1,5", std::nullopt},
      {"\"5\"", std::nullopt},
      {"5 5", std::nullopt},
      {"+5", 5},
      {"  7  ", 7},
      {"1e3", 1000},
      {"-0.5", -0.5},
      {".5", 0.5},
      {"5.", 5},
      {"1e-400", std::nullopt},  // below the smallest double
  };
  std::string file = "[S]\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    file += "k" + std::to_string(i) + "=" + std::string(cases[i].text) + "\n";
  }
  put_file("v.ini", file);
  const IniFile f = store().open("v.ini");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(f.read_real("S", "k" + std::to_string(i), -42), cases[i].number.value_or(-42))
        << "text \"" << cases[i].text << "\"";
  }
}

TEST_F(StorageTest, HandWrittenFilesAreReadStrictly) {
  const std::string long_value(1 << 20, 'x');
  struct Case {
    std::string_view what;
    std::string bytes;
    std::string_view section, key;
    std::optional<std::string> text;  // none: missing
  };
  const Case cases[] = {
      {"CRLF line ends", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
      {"byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
      {"a mark past the start is text", "[S]\n\xEF\xBB\xBFk=v\n", "S", "k", std::nullopt},
      {"a later duplicate wins", "[S]\nk=first\nk=second\n", "S", "k", "second"},
      {"a repeated section is one", "[S]\na=1\n[T]\nb=2\n[S]\nc=3\n", "S", "a", "1"},
      {"a repeated section adds keys", "[S]\na=1\n[T]\nb=2\n[S]\nc=3\n", "S", "c", "3"},
      {"a very long line", "[S]\nk=" + long_value + "\n", "S", "k", long_value},
      {"spaces around names", "  [ S ]  \n  k  =  v w  \n", "S", "k", "v w"},
      {"the first = splits", "[S]\nk=a=b;c\n", "S", "k", "a=b;c"},
      {"comments", "[S]\n;k=1\n#k=2\nk=3\n", "S", "k", "3"},
      {"names are case-sensitive", "[S]\nK=1\n", "S", "k", std::nullopt},
      {"keys before any section", "k=top\n[S]\nk=in\n", "", "k", "top"},
      {"an unclosed header is skipped", "[S]\n[T\nk=v\n", "S", "k", "v"},
      {"an empty key is skipped", "[S]\n=v\n", "S", "", std::nullopt},
      {"an empty value", "[S]\nk=\n", "S", "k", ""},
      {"no line end at the end", "[S]\nk=v", "S", "k", "v"},
      {"binary junk between lines",
       std::string("[S]\n\x01\x02\xff\xfe\0\0junk\n", 15) + "k=v\n" + std::string("\0=\0\n", 4),
       "S", "k", "v"},
      {"a NUL inside a value is kept", std::string("[S]\nk=a\0b\n", 10), "S", "k",
       std::string("a\0b", 3)},
      {"an empty file", "", "S", "k", std::nullopt},
  };
  for (const Case& c : cases) {
    put_file("h.ini", c.bytes);
    const IniFile f = store().open("h.ini");
    const std::string got = f.read_text(c.section, c.key, "<missing>");
    EXPECT_EQ(got, c.text.value_or("<missing>")) << c.what;
  }
}

TEST_F(StorageTest, WhatIsWrittenReadsBackTheSameFromMemoryAndFromTheDisk) {
  struct Case {
    std::string_view section, key, value;
  };
  const Case cases[] = {
      {"S", "plain", "obj_dirt"},
      {"S", "75,225", "none"},
      {"S", "padded", "  in spaces  "},
      {"S", "two lines", "one\ntwo"},
      {"S", "crlf", "a\r\nb\r"},
      {"S", "equals", "a=b"},
      {"S", "empty", ""},
      {"With Space", "k", "v"},
      {"", "\xEF\xBB\xBFmarked", "first line of the file"},
      {"", "top", "level"},
  };
  {
    IniFile f = store().open("w.ini");
    for (const Case& c : cases) f.write_text(c.section, c.key, c.value);
    std::vector<std::string> in_memory;
    for (const Case& c : cases) in_memory.push_back(f.read_text(c.section, c.key, "<missing>"));
    ASSERT_TRUE(f.close());
    store().forget();
    const IniFile g = store().open("w.ini");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_NE(in_memory[i], "<missing>") << cases[i].key;
      EXPECT_EQ(g.read_text(cases[i].section, cases[i].key, "<missing>"), in_memory[i])
          << cases[i].key;
    }
  }
  // One line per value: a newline in a value cannot start a key of its own.
  const IniFile g = store().open("w.ini");
  EXPECT_EQ(g.read_text("S", "two", "<missing>"), "<missing>");
  EXPECT_EQ(g.read_text("S", "two lines", ""), "one two");
}

TEST_F(StorageTest, KeysThatCouldNotBeReadBackAreRefused) {
  IniFile f = store().open("k.ini");
  for (std::string_view bad : {"a=b", "", "   ", ";comment", "#hash", "[head]", "two\nlines"}) {
    f.write_text("S", bad, "x");
  }
  f.write_text("bad\nsection", "k", "x");
  f.write_text("S", "good", "y");
  ASSERT_TRUE(f.close());
  EXPECT_EQ(read_bytes(path("k.ini")), "[S]\ngood=y\n");
}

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
  const IniStore nested(dir_ / "a" / "b");
  IniStore store2(dir_ / "a" / "b");
  IniFile f = store2.open("x.ini");
  f.write_real("S", "k", 1);
  ASSERT_TRUE(f.close());
  EXPECT_TRUE(fs::is_regular_file(dir_ / "a" / "b" / "x.ini"));
  EXPECT_TRUE(nested.exists("x.ini"));
}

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
  EXPECT_EQ(b.read_real("S", "k", 0), 3);
  EXPECT_EQ(store().open("c.ini").read_real("S", "k", 0), 3);
  ASSERT_TRUE(a.close());
  EXPECT_EQ(read_bytes(path("c.ini")), "[S]\nk=3\n");

  write_bytes(path("c.ini"), "[S]\nk=4\n");
  store().forget();
  EXPECT_EQ(store().open("c.ini").read_real("S", "k", 0), 4);
}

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
    IniFile b = std::move(a);
    EXPECT_TRUE(a.close());  // NOLINT: a moved-from file has nothing left to write
    EXPECT_FALSE(fs::exists(path("mv.ini")));
  }  // b's destructor writes
  EXPECT_EQ(read_bytes(path("mv.ini")), "[S]\nk=1\n");
}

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
    usleep(static_cast<useconds_t>(20000 + round * 7000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    store().forget();
    ASSERT_TRUE(store().exists("k.ini")) << "round " << round;
    // Whatever the reader falls back to is a whole version.
    const std::string seen =
        fs::exists(path("k.ini")) ? read_bytes(path("k.ini")) : read_bytes(path("k.ini.bak"));
    EXPECT_TRUE(seen == versions[0] || seen == versions[1]) << "round " << round;
  }
}

class DefaultFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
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

TEST_F(DefaultFolderTest, FollowsTheDataHomeThenTheHomeFolder) {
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
      {nullptr, "", "save"},
      {nullptr, nullptr, "save"},
      {"", "", "save"},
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

}  // namespace
