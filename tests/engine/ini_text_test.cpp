// The INI text as the store reads and writes it: numbers, strict parsing of
// hand-written files, values that read back the same, and what a write keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/storage_fixture.h"

namespace engine_test {
namespace {

TEST_F(StorageTest, NumbersComeBackExactlyFromTheDisk) {
  // Picked to strain the number format: 1.0 / 3.0 and 0.30000000000000004 need up to 17
  // significant digits to come back the same, 5e-324 is the smallest positive double, and max()
  // and lowest() are the ends of the range.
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
  // Makes the store drop what it remembers, so that the next open() has to read the numbers from
  // the disk.
  store().forget();
  const IniFile f = store().open("n.ini");
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // The default, 99, is none of the values, so a key that was lost or refused shows up as a
    // mismatch.
    const double got = f.read_real("N", "k" + std::to_string(i), 99);
    EXPECT_EQ(got, values[i]) << "value " << i;
    // -0.0 == 0.0 is true, so the comparison above would not notice a lost minus sign.
    EXPECT_EQ(std::signbit(got), std::signbit(values[i])) << "value " << i;
  }
}

TEST_F(StorageTest, ValuesThatAreNotFiniteNumbersReadAsTheDefault) {
  struct Case {
    std::string_view text;
    std::optional<double> number;  // none: the default
  };
  // The whole text must be one finite decimal number, with spaces around it allowed. One leading
  // plus is accepted ("+5" is 5) but not two signs, and a number out of a double's range is
  // refused, not clamped: neither 1e999 nor 1e-400 gives a value.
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
  // All the cases share one file, each under a key made from its index: case 17 becomes the line
  // "k17=+5".
  std::string file = "[S]\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    file += "k" + std::to_string(i) + "=" + std::string(cases[i].text) + "\n";
  }
  put_file("v.ini", file);
  const IniFile f = store().open("v.ini");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // -42 is no case's number, so getting it back can only mean that the text was refused.
    EXPECT_EQ(f.read_real("S", "k" + std::to_string(i), -42), cases[i].number.value_or(-42))
        << "text \"" << cases[i].text << "\"";
  }
}

TEST_F(StorageTest, HandWrittenFilesAreReadStrictly) {
  // 1 << 20 is 1,048,576 characters, so a reader with a fixed line buffer would cut the value
  // short.
  const std::string long_value(1 << 20, 'x');
  struct Case {
    std::string_view what;
    std::string bytes;
    std::string_view section, key;
    std::optional<std::string> text;  // none: missing
  };
  // The cases with NUL bytes give std::string an explicit length (15, 4 and 10), because building
  // it from the bare literal would stop at the first NUL. A line with a NUL or an escape character
  // is dropped whole, while the lines around it still count.
  const Case cases[] = {
      {"CRLF line ends", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
      {"CR line ends", "[S]\rk=v\rj=w\r", "S", "j", "w"},
      {"a CR alone ends the line", "[S]\nk=a\rj=w\n", "S", "k", "a"},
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
      {"a line with a NUL is junk", std::string("[S]\nk=a\0b\n", 10), "S", "k", std::nullopt},
      {"a line with an escape is junk", "[S]\nk=\x1b[2J\nj=w\n", "S", "k", std::nullopt},
      {"a tab is text", "[S]\nk=a\tb\n", "S", "k", "a\tb"},
      {"an empty file", "", "S", "k", std::nullopt},
  };
  for (const Case& c : cases) {
    put_file("h.ini", c.bytes);
    const IniFile f = store().open("h.ini");
    // A default unlike any value in the table keeps a missing key apart from a key whose value is
    // empty.
    const std::string got = f.read_text(c.section, c.key, "<missing>");
    EXPECT_EQ(got, c.text.value_or("<missing>")) << c.what;
  }
}

TEST_F(StorageTest, WhatIsWrittenReadsBackTheSameFromMemoryAndFromTheDisk) {
  struct Case {
    std::string_view section, key, value;
  };
  // Some values are changed by the write, such as those with line ends, so the test compares
  // memory with disk and not with the value given. The key that begins with the byte-order mark's
  // bytes is written in the nameless section, where it could be the file's first line; those bytes
  // must come back as part of the key and not be dropped as a mark.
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
    // Read before close(), so these are the answers the open file gives for its own writes.
    for (const Case& c : cases) in_memory.push_back(f.read_text(c.section, c.key, "<missing>"));
    ASSERT_TRUE(f.close());
    store().forget();
    const IniFile g = store().open("w.ini");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      // Without this check, a key missing both in memory and on the disk would pass the comparison
      // below.
      EXPECT_NE(in_memory[i], "<missing>") << cases[i].key;
      EXPECT_EQ(g.read_text(cases[i].section, cases[i].key, "<missing>"), in_memory[i])
          << cases[i].key;
    }
  }
  // One line per value: a newline in a value cannot start a key of its own.
  const IniFile g = store().open("w.ini");
  EXPECT_EQ(g.read_text("S", "two", "<missing>"), "<missing>");
  // The line end became a space, which keeps the value on one line.
  EXPECT_EQ(g.read_text("S", "two lines", ""), "one two");
}

TEST_F(StorageTest, KeysThatCouldNotBeReadBackAreRefused) {
  IniFile f = store().open("k.ini");
  // Each of these would read back as something else: "a=b" would split at its first =, blanks
  // would trim to an empty key, ; and # would start a comment, [ would start a header, and a
  // newline would break the line in two.
  for (std::string_view bad : {"a=b", "", "   ", ";comment", "#hash", "[head]", "two\nlines"}) {
    f.write_text("S", bad, "x");
  }
  f.write_text("bad\nsection", "k", "x");
  f.write_text("S", "good", "y");
  // A refused key is left out without making the close fail.
  ASSERT_TRUE(f.close());
  // Comparing the whole file also shows that the refused section left no header behind.
  EXPECT_EQ(read_bytes(path("k.ini")), "[S]\ngood=y\n");
}

// A write changes the keys it writes, in their places, and adds the new ones
// at the end of their sections: every other section and key stays (a line
// added by hand, a key of a later version).
TEST_F(StorageTest, AWriteKeepsTheKeysItDoesNotWriteInTheirOrder) {
  put_file("c.ini", "[Junk]\nj=1\n[S]\nold=1\nk=1\nm=1\n[T]\nt=1\n[U]\nu=1\n");
  IniFile f = store().open("c.ini");
  // m is written before k, yet k still comes first in the result: the place in the file counts,
  // not the order of the writes.
  f.write_text("S", "m", "2");
  f.write_text("S", "k", "2");
  f.write_text("U", "u", "2");
  // There is no section V yet, so it is added after the last one.
  f.write_text("V", "v", "2");
  ASSERT_TRUE(f.close());
  // The blank lines between sections were not in the input: the write lays the file out anew and
  // does not patch single lines.
  EXPECT_EQ(read_bytes(path("c.ini")),
            "[Junk]\nj=1\n\n[S]\nold=1\nk=2\nm=2\n\n[T]\nt=1\n\n[U]\nu=2\n\n[V]\nv=2\n");
  store().forget();
  const IniFile g = store().open("c.ini");
  EXPECT_EQ(g.read_text("S", "old", "none"), "1");
  EXPECT_EQ(g.read_text("T", "t", "none"), "1");
  EXPECT_EQ(g.read_text("S", "m", "none"), "2");
  EXPECT_EQ(g.read_text("V", "v", "none"), "2");
}

// read_real() takes no NaN or infinity for a number, so write_real() writes
// none: the key keeps what it held, or stays missing.
TEST_F(StorageTest, ANumberTheReaderRefusesIsNeverWritten) {
  put_file("n.ini", "[S]\nheld=5\n");
  IniFile f = store().open("n.ini");
  // HUGE_VAL is infinity, so the three are NaN and both infinities.
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    // One key that already has a value and one that does not: the first must stay at 5 and the
    // second must not appear, not even with an empty value.
    f.write_real("S", "held", bad);
    f.write_real("S", "new", bad);
  }
  // A good number after the refused ones must still be written, and the close must succeed.
  f.write_real("S", "fine", -0.5);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(read_bytes(path("n.ini")), "[S]\nheld=5\nfine=-0.5\n");
}

}  // namespace
}  // namespace engine_test
