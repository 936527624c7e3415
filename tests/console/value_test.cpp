/*
 * Checks the values that scripts compute with: reading and writing numbers, comparing values of
 * mixed types, and looking up keys in INI text. The tests are independent tables of inputs and
 * results, with no shared state. Stored texts such as 150.000000 link them, since a text taken
 * from a save has to compare equal to the number it spells.
 */
#include "app/console/value.h"

#include <gtest/gtest.h>

#include "app/console/ini_text.h"

namespace console {
namespace {

TEST(ReadNumber, TakesWholeDecimalNumbersOnly) {
  struct Case {
    std::string_view text;
    std::optional<double> number;
  };
  // Blanks around a number are allowed, but any other leftover character rejects the whole text,
  // so 12abc does not give 12. Infinity, NaN and 1e999, which is too large for a double, give no
  // number either.
  const Case cases[] = {
      {"150", 150},
      {"150.000000", 150},
      {"-12.5", -12.5},
      {"1e-3", 0.001},
      {"+4", 4},
      {" 7 ", 7},
      {".5", 0.5},
      {"", std::nullopt},
      {"12abc", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"none", std::nullopt},
      {"75,225", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_number(c.text), c.number) << c.text;
}

TEST(FormatNumber, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(format_number(150), "150");
  EXPECT_EQ(format_number(99.85), "99.85");
  EXPECT_EQ(format_number(-0.5), "-0.5");
  // Negative zero loses its sign, so output never shows "-0".
  EXPECT_EQ(format_number(-0.0), "0");
  EXPECT_EQ(format_number(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(show(Value::none()), "none");
  // An empty text is shown as a pair of quotes, as it would otherwise be invisible in a message.
  EXPECT_EQ(show(Value(std::string())), "\"\"");
  EXPECT_EQ(show(Value(std::string("+1 Coal"))), "+1 Coal");
}

TEST(Compare, NumbersWithinToleranceTextsExactlyNoneOnlyItself) {
  using enum CompareOp;
  const Value n150(150.0);
  const Value t150(std::string("150.000000"));
  const Value dirt(std::string("dirt"));
  const Value none;
  struct Case {
    Value a;
    CompareOp op;
    Value b;
    bool holds;
  };
  // The tolerance lies between the two differences tried: 0.0000005 still counts as equal and
  // 0.000002 does not. It also absorbs binary rounding in 74.95 + 24.9. Between a text that is no
  // number and a number, or between none and a number, ordering is false both ways and only !=
  // holds; none <= none is true because the two are equal.
  const Case cases[] = {
      {n150, eq, t150, true},  // a stored text that reads as a number
      {n150, eq, Value(150.0000005), true},
      {n150, eq, Value(150.000002), false},
      {n150, ne, Value(150.000002), true},
      {n150, lt, Value(150.0000005), false},  // equal within tolerance is not less
      {n150, le, Value(150.0000005), true},
      {n150, gt, Value(149.0), true},
      {n150, ge, Value(150.0), true},
      {n150, lt, Value(151.0), true},
      {Value(99.85), eq, Value(74.95 + 24.9), true},
      {dirt, eq, Value(std::string("dirt")), true},
      {dirt, eq, Value(std::string("Dirt")), false},
      {dirt, ne, Value(std::string("coal")), true},
      {dirt, gt, Value(std::string("coal")), true},
      {dirt, eq, n150, false},
      {dirt, ne, n150, true},
      {dirt, lt, n150, false},
      {none, eq, none, true},
      {none, eq, Value(std::string("none")), true},  // how the save file writes an empty cell
      {none, ne, Value(0.0), true},
      {none, eq, Value(0.0), false},
      {none, lt, Value(1.0), false},
      {none, ge, Value(1.0), false},
      {none, le, none, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare(c.a, c.op, c.b), c.holds)
        << show(c.a) << ' ' << name_of(c.op) << ' ' << show(c.b);
  }
}

TEST(CompareOp, NamesReadBack) {
  for (const std::string_view op : {"==", "!=", "<", "<=", ">", ">="}) {
    const auto parsed = compare_op_named(op);
    ASSERT_TRUE(parsed) << op;
    // Going from text to operator and back catches two operators whose names were swapped in just
    // one direction.
    EXPECT_EQ(name_of(*parsed), op);
  }
  EXPECT_FALSE(compare_op_named("="));
  EXPECT_FALSE(compare_op_named("=>"));
}

TEST(IniValue, ReadsAKeyAsTheGamesStoreDoes) {
  // The text starts with a UTF-8 byte order mark, which must not become part of the key `top`, and
  // mixes both line endings. `top` stands before any header and is therefore found under the empty
  // section name.
  const std::string_view text =
      "\xEF\xBB\xBF"
      "top=1\n"
      "[Player1]\r\n"
      "player_money = 150.000000\r\n"
      "; player_health=3\n"
      "# player_health=4\n"
      "player_energy=1\n"
      "player_energy=2\n"
      "[ Blocks ]\n"
      "75,225=obj_coal\n"
      "formula=a=b\n"
      "junk line\n"
      "[player1]\n"
      "player_money=7\n";
  struct Case {
    std::string_view section, key;
    std::optional<std::string> value;
  };
  // Commented-out keys and the line without "=" give nothing, and blanks around section names,
  // keys and values are dropped. Asking for an empty key finds nothing even though its section
  // exists.
  const Case cases[] = {
      {"Player1", "player_money", "150.000000"},
      {"Player1", "player_energy", "2"},  // the later of two equal keys
      {"Player1", "player_health", std::nullopt},
      {"Blocks", "75,225", "obj_coal"},
      {"Blocks", "formula", "a=b"},      // split at the first "="
      {"player1", "player_money", "7"},  // names are case-sensitive
      {"", "top", "1"},
      {"Player1", "top", std::nullopt},
      {"Blocks", "", std::nullopt},
      {"Shop", "x", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini_value(text, c.section, c.key), c.value) << c.section << '/' << c.key;
  }
  // A file that cannot be opened reads like a missing key, not as an exception.
  EXPECT_EQ(ini_file_value("/nonexistent/rockbore/52917.ini", "Player1", "x"), std::nullopt);
}

}  // namespace
}  // namespace console
