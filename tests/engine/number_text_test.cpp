#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using engine::format_real;
using engine::parse_real;

// What the standard library's shortest conversion writes, where it has one.
std::string standard_text(double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

TEST(NumberText, WritesTheShortestTextInTheStandardForm) {
  // These texts are what a save file holds, on every build.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {150, "150"},
      {99.85, "99.85"},
      {-0.5, "-0.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {1234567, "1234567"},
      {10000, "10000"},
      {100000, "1e+05"},  // five characters against six
      {120000, "120000"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},  // five characters against six
      {0.0012, "0.0012"},
      {1e-5, "1e-05"},
      {1e-7, "1e-07"},
      {1.5e-7, "1.5e-07"},
      {1e300, "1e+300"},
      {-1e300, "-1e+300"},
      {123456789012, "123456789012"},
      {1e21, "1e+21"},
      {9007199254740992.0, "9007199254740992"},        // 2^53
      {1152921504606846976.0, "1152921504606846976"},  // 2^60: every digit of a whole number
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_real(c.value), c.text) << c.text;
    EXPECT_EQ(format_real(c.value), standard_text(c.value)) << c.text;
  }
  EXPECT_EQ(format_real(std::nan("")), "nan");
}

TEST(NumberText, MatchesTheStandardConversionAndReadsBackExactly) {
  // Every power of two (where the neighbours below lie twice as close as those
  // above), and a spread of bit patterns from a fixed generator.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  const auto check = [](double v) {
    const std::string text = format_real(v);
    ASSERT_EQ(text, standard_text(v)) << std::hexfloat << v;
    const std::optional<double> back = parse_real(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(v)) << text;
  };
  for (int e = -1074; e <= 1023; ++e) check(std::ldexp(1.0, e));
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(next());
    if (std::isfinite(v)) check(v);
  }
  // Money-like values: whole numbers and hundredths.
  for (int i = 0; i < 20000; ++i) {
    check(static_cast<double>(next() % 100000000) / 100);
    check(static_cast<double>(next() % 10000000000000000));
  }
}

TEST(NumberText, ReadsOnlyAWholeFiniteDecimalNumber) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"0", 0},
      {"150", 150},
      {"150.000000", 150},
      {"-12.5", -12.5},
      {".5", 0.5},
      {"5.", 5},
      {"-.5", -0.5},
      {"1e-3", 0.001},
      {"1E+07", 1e7},
      {"1e+05", 100000},
      {"4e-320", 4e-320},  // tiny, but not 0
      {"1.7976931348623157e+308", std::numeric_limits<double>::max()},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"-.", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12abc", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"1..2", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"1e-400", std::nullopt},  // would read as 0
      {"1,5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_real(c.text), c.value) << '"' << c.text << '"';
  // The sign of zero survives the round trip.
  const std::optional<double> zero = parse_real("-0");
  ASSERT_TRUE(zero.has_value());
  EXPECT_TRUE(std::signbit(*zero));
  // The text need not end in a terminator: only the view's characters count.
  EXPECT_EQ(parse_real(std::string_view("12345", 2)), 12);
}

}  // namespace
