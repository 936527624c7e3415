/*
 * Exercises the ini store end to end on real files: each store test works in a temporary folder of
 * its own, drives IniStore and IniFile, then compares what the store returns with the bytes on the
 * disk. Values are written through a file handle, pushed out by close(), and read back after
 * forget(), which drops the parsed copy so that the next open has to go to the disk. Failures come
 * from real conditions such as a size limit, a killed child process or a FIFO in the way, or from
 * FailingDisk, which replaces one kind of system call. The later tests also look at the store's
 * report lines and its record of unsaved text. The last fixture stands apart: it saves and
 * restores environment variables to check how the default folder is chosen.
 */
#include "engine/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::IniFile;
using engine::IniStore;

// Reads past the store, straight from the disk. A missing file gives an empty string, the same as
// an empty file, so tests that care about the difference also check that the file exists.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole content without telling the store. A copy the store has already parsed stays
// in use until forget(), which some tests rely on.
void write_bytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class StorageTest : public ::testing::Test {
 protected:
  // mkdtemp() replaces the trailing XXXXXX inside the buffer it is given, so the template has to
  // be a writable string, and dir_ is taken from it only after the call.
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "rockbore-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    store_ = std::make_unique<IniStore>(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw for a filesystem error, so a cleanup problem does not
    // turn into a test failure.
    fs::remove_all(dir_, ec);
  }

  IniStore& store() { return *store_; }
  fs::path path(std::string_view name) const { return dir_ / std::string(name); }

  // Writes a file by hand, as an editor or a crash would leave it, and drops
  // what the store had parsed of it.
  void put_file(std::string_view name, std::string_view bytes) {
    write_bytes(path(name), bytes);
    // Without this, an open after an earlier one of the same name would answer from the parsed
    // copy and the new bytes would not be tested.
    store().forget();
  }

  fs::path dir_;
  // Held by pointer because the store needs the folder's name, which is not known until SetUp()
  // has made it.
  std::unique_ptr<IniStore> store_;
};

// Compares with exact equality, not a tolerance, so the text form must carry enough digits to
// rebuild the same double. The list covers the extremes: the smallest subnormal, the largest and
// lowest finite values, and neighbours such as 0.30000000000000004, which fewer digits would turn
// into 0.3.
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
  // Forces the next open to parse the text on the disk. Otherwise the doubles could come back from
  // memory and prove nothing about the file.
  store().forget();
  const IniFile f = store().open("n.ini");
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const double got = f.read_real("N", "k" + std::to_string(i), 99);
    EXPECT_EQ(got, values[i]) << "value " << i;
    // -0.0 == 0.0 is true, so the equality check above would accept a lost minus sign. The sign
    // bit is compared separately.
    EXPECT_EQ(std::signbit(got), std::signbit(values[i])) << "value " << i;
  }
}

// All texts go into one file, the text of case i under key "k" plus i, and each is read with the
// default -42. No accepted case has the value -42, so getting it back means the text was refused.
TEST_F(StorageTest, ValuesThatAreNotFiniteNumbersReadAsTheDefault) {
  struct Case {
    std::string_view text;
    std::optional<double> number;  // none: the default
  };
  // A number must fill the whole text apart from spaces around it: "12abc" and "5 5" are refused,
  // while "  7  " gives 7. Values out of a double's range are refused at both ends, so 1e999 does
  // not become infinity and 1e-400 does not become 0.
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
  // A value of 1,048,576 characters, so that a fixed line buffer in the reader would cut it short
  // and fail the comparison.
  const std::string long_value(1 << 20, 'x');
  struct Case {
    std::string_view what;
    std::string bytes;
    std::string_view section, key;
    std::optional<std::string> text;  // none: missing
  };
  // Strings with NUL bytes are built with an explicit length, because construction from a plain
  // literal would stop at the first NUL. For example "[S]\nk=a\0b\n" is 10 bytes: 4 for the header
  // line, 2 for "k=", 3 for the value and 1 for the line end. Change the length together with the
  // text.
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
    // The same name is used for every case. put_file() forgets the previous parse, so each case is
    // read from its own bytes.
    put_file("h.ini", c.bytes);
    const IniFile f = store().open("h.ini");
    // The marker default separates a key that is missing from one that is there with an empty
    // value, which comes back as "".
    const std::string got = f.read_text(c.section, c.key, "<missing>");
    EXPECT_EQ(got, c.text.value_or("<missing>")) << c.what;
  }
}

// Checks that a value is brought to its stored form when it is written, not when it is next
// loaded. A program that goes on from memory must see the same text as one that restarts and reads
// the file.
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
    // Read before close() and forget(), while the values still come from the shared copy. This is
    // the reference for the comparison with the disk below.
    for (const Case& c : cases) in_memory.push_back(f.read_text(c.section, c.key, "<missing>"));
    ASSERT_TRUE(f.close());
    store().forget();
    const IniFile g = store().open("w.ini");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      // Guards the comparison that follows: if a write had been refused, both sides would read
      // "<missing>" and agree.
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
  // Each of these would change meaning as a line of the file: "a=b" would split at its own =,
  // ";comment" and "#hash" would be skipped as comments, "[head]" would look like a header, and a
  // newline would break the line in two. An empty or blank key has no name left after trimming.
  for (std::string_view bad : {"a=b", "", "   ", ";comment", "#hash", "[head]", "two\nlines"}) {
    f.write_text("S", bad, "x");
  }
  f.write_text("bad\nsection", "k", "x");
  f.write_text("S", "good", "y");
  ASSERT_TRUE(f.close());
  // The whole file is compared, so a refused write may leave neither a line of its own nor an
  // empty header for the section with the newline.
  EXPECT_EQ(read_bytes(path("k.ini")), "[S]\ngood=y\n");
}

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

TEST_F(StorageTest, EveryWriteKeepsThePreviousFileAsBak) {
  {
    IniFile f = store().open("s.ini");
    f.write_real("S", "k", 1);
    ASSERT_TRUE(f.close());
  }
  // The first write has no earlier file to keep, so a .bak may appear only from the second write
  // on.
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
    // A plain function pointer is enough because the lambdas below capture nothing. They get the
    // path as their argument.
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
    // The folder case leaves a directory under this name, which write_bytes() could not open as a
    // file. Clearing it first keeps the cases independent of their order.
    fs::remove_all(path("f.ini"), ec);
    put_file("f.ini", "[S]\nk=new\n");
    write_bytes(path("f.ini.bak"), "[S]\nk=old\n");
    c.break_file(path("f.ini"));
    store().forget();
    EXPECT_TRUE(store().exists("f.ini")) << c.what;
    EXPECT_EQ(store().open("f.ini").read_text("S", "k", "none"), "old") << c.what;
  }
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

// Ways for a write to fail on the way to the disk. Each runs with an old save
// in place, which must come out byte for byte as it was.
struct FailingWrite {
  std::string_view what;
  void (*arrange)(const fs::path& folder);
  // Takes back what arrange() changed for the whole process. It has no argument and the lambdas
  // capture nothing, so the old settings travel through the two globals below.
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
       // Far less than the test writes: 2000 lines of at least 7 bytes, such as "key0=0" and its
       // line end, make 14,000 bytes or more. Only the soft limit is lowered, because a process
       // without privileges could not raise the hard one again.
       lim.rlim_cur = 4096;
       // The signal's default action ends the process. Ignoring it before the limit takes effect
       // lets write() return an error instead.
       g_old_sigxfsz = signal(SIGXFSZ, SIG_IGN);
       setrlimit(RLIMIT_FSIZE, &lim);
     },
     [] {
       rlimit lim{};
       getrlimit(RLIMIT_FSIZE, &lim);
       lim.rlim_cur = g_old_fsize;
       setrlimit(RLIMIT_FSIZE, &lim);
       // Put back after the limit has been raised, so there is no moment with the low limit and
       // the deadly default action together.
       signal(SIGXFSZ, g_old_sigxfsz);
     }},
};

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileWholeAndReportsIt) {
  const std::string old = "[S]\nk=old\n";
  for (const FailingWrite& c : kFailingWrites) {
    std::error_code ec;
    // The first case leaves a folder under the temporary name. Left in place, it would make the
    // second case fail for the wrong reason.
    fs::remove_all(path("s.ini.tmp"), ec);
    put_file("s.ini", old);
    IniFile f = store().open("s.ini");
    for (int i = 0; i < 2000; ++i) f.write_real("Big", "key" + std::to_string(i), i * 0.1);
    f.write_text("S", "k", "new");
    c.arrange(dir_);
    const bool ok = f.close();
    // Runs before the checks, because the size limit applies to every file this process writes,
    // including any test output that goes to a file.
    c.undo();
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(read_bytes(path("s.ini")), old) << c.what;
    // The failed text stays in memory, for the program to go on from, but is
    // not passed off as saved: the store holds it as unsaved, and the disk
    // still reads as it was.
    EXPECT_EQ(store().open("s.ini").read_text("S", "k", ""), "new") << c.what;
    EXPECT_NE(store().unsaved("s.ini"), nullptr) << c.what;
    // Drops the unsaved text as well as the parsed copy, so the next open shows what a restarted
    // program would find.
    store().forget();
    EXPECT_EQ(store().open("s.ini").read_text("S", "k", ""), "old") << c.what;
  }
}

// A regular file stands where a parent folder is needed, so making the folder fails with ENOTDIR.
// Unlike denied permissions, this also works when the tests run as root.
TEST_F(StorageTest, AFolderThatCannotBeMadeFailsTheWrite) {
  write_bytes(dir_ / "plainfile", "x");
  IniStore blocked(dir_ / "plainfile" / "saves");
  IniFile f = blocked.open("s.ini");
  f.write_real("S", "k", 1);
  EXPECT_FALSE(f.close());
  // Fatal, because the next line dereferences the pointer, and unsaved() gives null when nothing
  // is waiting.
  ASSERT_NE(blocked.unsaved("s.ini"), nullptr);
  EXPECT_EQ(blocked.unsaved("s.ini")->error, ENOTDIR);
  EXPECT_EQ(engine::short_reason(ENOTDIR), "the save folder is a file");
  EXPECT_FALSE(fs::exists(dir_ / "plainfile" / "saves"));
  // Only in memory: nothing of it is on the disk to read after a restart.
  blocked.forget();
  EXPECT_FALSE(blocked.exists("s.ini"));
}

// A child process rewrites one file without pause and is killed at several moments. Whatever is
// then on the disk must equal one of the two full versions byte for byte, never a mix or a
// shortened text.
TEST_F(StorageTest, AKillDuringWritesLeavesOneWholeVersion) {
  // The two versions the writer alternates between, as the store writes them.
  std::string versions[2];
  for (int v = 0; v < 2; ++v) {
    // Each version comes from a store in its own subfolder, so the expected bytes are what the
    // writer really produces, and the file under test is not touched.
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
    // The child stays in the endless loop below until it is killed, so it cannot return into the
    // test framework and run the remaining tests a second time.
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
    // The delay grows from 20 ms in round 0 to 48 ms in round 4, in steps of 7 ms, so the kills
    // fall at different points of the write cycle.
    usleep(static_cast<useconds_t>(20000 + round * 7000));
    // SIGKILL cannot be caught, so no destructor or cleanup runs in the child and the disk stays
    // as it was at that instant.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing changes the files while they are checked.
    // The status then confirms that the signal ended it and not a crash or exit of its own before
    // the kill.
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
    // read() is given a descriptor and no path, so the decision is made here, where the path is
    // known, and the descriptor is remembered.
    if (fd >= 0 && fails(Call::read, path)) unreadable_.insert(fd);
    return fd;
  }
  ssize_t read(int fd, void* buf, std::size_t n) override {
    return unreadable_.contains(fd) ? fail() : Disk::read(fd, buf, n);
  }
  int close(int fd) override {
    // The system reuses descriptor numbers. A number left in the set would make reads fail on an
    // unrelated file opened later.
    unreadable_.erase(fd);
    return Disk::close(fd);
  }
  ssize_t write(int fd, const void* buf, std::size_t n) override {
    // A full disk takes part of the text first.
    if (fails(Call::write, "") && n > 100) return Disk::write(fd, buf, 100);
    return fails(Call::write, "") ? fail() : Disk::write(fd, buf, n);
  }
  int fsync(int fd) override { return fails(Call::fsync, "") ? fail() : Disk::fsync(fd); }
  int rename(const char* from, const char* to) override {
    // Matches on the source name only. A failure chosen for "s.ini.tmp" therefore still lets the
    // .bak be renamed back to its old place.
    return fails(Call::rename, from) ? fail() : Disk::rename(from, to);
  }
  int unlink(const char* path) override {
    return fails(Call::unlink, path) ? fail() : Disk::unlink(path);
  }

 private:
  [[nodiscard]] bool fails(Call call, std::string_view path) const {
    // An empty path matches whatever ending was chosen. Writes and flushes pass one, as they have
    // just a descriptor to go by.
    return call == call_ && (path.empty() || path.ends_with(path_end_));
  }
  int fail() const {
    // Mimics the system calls, which return -1 and leave the reason in errno. The tests expect
    // this number to turn up again in the store's record of the failure.
    errno = error_;
    return -1;
  }
  Call call_;
  std::string path_end_;
  int error_;
  std::set<int> unreadable_;
};

// A store whose report lines are kept.
class ReportingStorageTest : public StorageTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first, since it creates the store that the next line sets the
    // report on.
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

// symlink_status() looks at the name itself and does not follow a link, so a link to a regular
// file does not count as regular.
bool is_regular(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}
// A link whose target is missing still counts as there, which fs::exists() would deny.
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
  // The cases go through the steps of a write: clearing a leftover, creating, writing, flushing,
  // and the two renames. The step text must be the beginning of the recorded failure, and the
  // reason is the short text for its error number. In "/s.ini" the slash makes the whole file name
  // match.
  const Case cases[] = {
      {"the disk is full", Call::write, "", ENOSPC, "disk full", "cannot write"},
      {"the file size limit is reached", Call::write, "", EFBIG, "file too large", "cannot write"},
      {"the folder denies a new file", Call::open, "s.ini.tmp", EACCES, "permission denied",
       "cannot create"},
      {"the disk is read-only", Call::open, "s.ini.tmp", EROFS, "read-only disk", "cannot create"},
      {"the flush fails", Call::fsync, "", EIO, "disk error", "cannot flush"},
      {"a leftover cannot be removed", Call::unlink, "s.ini.tmp", EACCES, "permission denied",
       "cannot remove"},
      {"the old file cannot become the .bak", Call::rename, "/s.ini", EACCES, "permission denied",
       "cannot keep the previous file as"},
      {"the new file cannot take the name", Call::rename, "s.ini.tmp", EACCES, "permission denied",
       "cannot replace"},
  };
  const std::string main = "[S]\nk=main\n";
  const std::string bak = "[S]\nk=bak\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that a path or reason found below cannot come from an earlier
    // failure.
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
    // The old file was already the .bak when the last step failed: it is put
    // back, and the older .bak is gone.
    if (c.step == "cannot replace") {
      EXPECT_FALSE(is_there(path("s.ini.bak")));
    } else {
      EXPECT_EQ(read_bytes(path("s.ini.bak")), bak);
    }
    EXPECT_FALSE(is_there(path("s.ini.tmp")));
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
    // The rotation starts from what is on the disk, so the .bak gets "main" and not the older
    // "bak" or a text that failed to be written.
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
  // An empty folder rules out a leftover temporary file as well as a partly written n.ini.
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
  // Each round first writes ordinary files under these names, and neither mkfifo() nor the
  // creation of a link replaces something that exists.
  fs::remove_all(at, ec);
  switch (what) {
    case Planted::fifo:
      // The fatal assertion returns from this helper only, not from the calling test. It also
      // requires the helper to return void.
      ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
      break;
    case Planted::link:
      fs::create_symlink(victim, at);
      break;
    case Planted::folder:
      fs::create_directory(at);
      // The content makes the folder impossible to remove with a plain rmdir, and the test later
      // looks for this file to see that the folder was left untouched.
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
  // Reached for a value outside the enumerators, so the function returns something on every path.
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
  // Reads the value on the disk without using the store. An empty result means no regular file,
  // and "?" a regular file without the key, so the two cannot be confused in the table. The type
  // check comes first, because opening a FIFO for reading would block.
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
    // Uses remove_all() because a folder planted in an earlier round still has a file in it.
    for (const char* name : {"p.ini", "p.ini.bak", "p.ini.tmp"}) fs::remove_all(path(name));
    write_bytes(path("p.ini"), "[S]\nk=main\n");
    write_bytes(path("p.ini.bak"), "[S]\nk=bak\n");
    write_bytes(victim, "[S]\nk=victim\n");
    plant(c.what, planted, victim);
    // Also discards text left unsaved by a folder round, which the next open would otherwise
    // return instead of the disk's content.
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
    // Shows that neither the temporary text nor the new save was written through the link into its
    // target.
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
  // The injected failures end in "/f.ini", so they match neither f.ini.bak nor f.ini.tmp. The
  // fallback can be read and the new file can be written while the main file stays unreadable.
  const Case cases[] = {
      {"an empty file", [](const fs::path& p) { write_bytes(p, ""); }, std::nullopt, true},
      {"a file one byte over the size cap",
       [](const fs::path& p) {
         write_bytes(p, "[S]\nk=huge\n");
         // Growing the file this way adds zero bytes without writing them out, so the file exceeds
         // the cap by one while its visible text still looks like a valid save.
         fs::resize_file(p, engine::kMaxFileBytes + 1);
       },
       std::nullopt, false},
      {"a sparse file of 8 GB",
       [](const fs::path& p) {
         write_bytes(p, "[S]\nk=huge\n");
         // The 8 is widened before the shift: 8 << 30 is 8,589,934,592, which does not fit in a
         // 32-bit int.
         fs::resize_file(p, std::uintmax_t{8} << 30);
       },
       std::nullopt, false},
      {"a file that cannot be opened", [](const fs::path& p) { write_bytes(p, "[S]\nk=locked\n"); },
       FailingDisk(Call::open, "/f.ini", EACCES), false},
      {"a file that cannot be read", [](const fs::path& p) { write_bytes(p, "[S]\nk=bad\n"); },
       FailingDisk(Call::read, "/f.ini", EIO), false},
  };
  // Taken by value, so each case has its own disk that can be modified. It must outlive its use by
  // the store, which is why the system disk is set again before the round ends.
  for (Case c : cases) {
    for (const bool with_bak : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (with_bak ? " with a whole .bak" : " alone"));
      reports_.clear();
      store().use_disk(engine::system_disk());
      for (const char* name : {"f.ini", "f.ini.bak"}) fs::remove_all(path(name));
      c.make(path("f.ini"));
      if (with_bak) write_bytes(path("f.ini.bak"), "[S]\nk=bak\n");
      // The size stands in for the content when checking that reading changes nothing. Comparing
      // bytes would mean loading 8 GB.
      const auto size = fs::file_size(path("f.ini"));
      store().forget();
      if (c.disk) store().use_disk(*c.disk);

      EXPECT_EQ(store().exists("f.ini"), with_bak || c.usable_alone);
      {
        IniFile f = store().open("f.ini");
        EXPECT_EQ(f.read_text("S", "k", "none"), with_bak ? "bak" : "none");
        EXPECT_TRUE(f.close());
      }
      // An empty file without a .bak is accepted as a save with no keys, so it is the one
      // combination for which no report is required.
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
      // Without an earlier .bak, none appears: the file that was not whole is replaced and not
      // kept as a backup. With one, it still holds "bak", since the damaged file was not moved
      // over it.
      EXPECT_EQ(is_there(path("f.ini.bak")), with_bak);
      if (with_bak) {
        EXPECT_EQ(read_bytes(path("f.ini.bak")), "[S]\nk=bak\n");
      }
    }
  }
}

TEST_F(StorageTest, ARewriteKeepsOnlyWhatIsWrittenAgainInItsOrder) {
  put_file("c.ini", "[Junk]\nj=1\n[S]\nold=1\nk=1\nm=1\n[T]\nt=1\n[U]\nu=1\n");
  IniFile f = store().open("c.ini");
  // From here on, only keys written again survive the close. The earlier text still matters for
  // the order, which is why the file is opened with content first.
  f.rewrite();
  f.write_text("S", "m", "2");
  f.write_text("S", "k", "2");
  f.write_text("U", "u", "2");
  f.write_text("V", "v", "2");
  ASSERT_TRUE(f.close());
  // m is written before k, yet k comes first, as in the old file. S and U keep their old order,
  // the new section V goes to the end, and Junk, T and the key "old" are gone because nothing
  // wrote them again.
  EXPECT_EQ(read_bytes(path("c.ini")), "[S]\nk=2\nm=2\n\n[U]\nu=2\n\n[V]\nv=2\n");
  // The dropped keys are gone from memory too, and what is left reads back.
  const IniFile g = store().open("c.ini");
  EXPECT_EQ(g.read_text("S", "old", "none"), "none");
  EXPECT_EQ(g.read_text("T", "t", "none"), "none");
  EXPECT_EQ(g.read_text("S", "m", "none"), "2");
  EXPECT_EQ(g.read_text("V", "v", "none"), "2");
  // A later write without a rewrite keeps everything.
  IniFile h = store().open("c.ini");
  // The rewrite applied to the earlier handle's save only. This handle adds W, and the untouched
  // sections must still be there.
  h.write_text("W", "w", "3");
  ASSERT_TRUE(h.close());
  EXPECT_EQ(store().open("c.ini").read_text("S", "k", "none"), "2");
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

TEST_F(DefaultFolderTest, FollowsTheDataHomeThenTheHomeFolder) {
  struct Case {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    fs::path expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset. If HOME gives nothing either, the result
  // is the relative folder "save".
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
    // A null pointer removes the variable, while "" sets it to an empty value. Both situations are
    // in the table and need different calls.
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
    // One process goes through all the cases, so default_folder() has to read the environment anew
    // on each call. A result cached from the first case would fail the second.
    EXPECT_EQ(IniStore::default_folder(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
