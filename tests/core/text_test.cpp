#include "core/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

TEST(WholeNumber, RoundsToTheNearestWholeNumberWithoutDecimals) {
  struct Case {
    double value;
    std::string_view text;
  };
  constexpr Case kCases[] = {
      {0, "0"},    {3, "3"},     {2.5, "3"},     {2.49, "2"},
      {-0.4, "0"}, {-2.6, "-3"}, {137.4, "137"}, {1e20, "100000000000000000000"},
  };
  for (const auto& c : kCases) EXPECT_EQ(core::whole_number(c.value), c.text) << c.value;
  // Any finite value fits, however large.
  EXPECT_EQ(core::whole_number(std::numeric_limits<double>::max()).size(), 309U);
}

// A cached text follows its number through every change, -0 and 0 and NaN
// included, and is made again only then.
TEST(NumberTextCache, TheTextFollowsItsNumber) {
  struct Step {
    double value;
    std::string_view text;
    int made;  // texts made so far
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr Step kSteps[] = {
      {5, "+5", 1},    {5, "+5", 1}, {6, "+6", 2},      {0, "+0", 3},      {-0.0, "-0", 4},
      {-0.0, "-0", 4}, {0, "+0", 5}, {kNaN, "+nan", 6}, {kNaN, "+nan", 6}, {5, "+5", 7},
  };
  core::NumberTextCache cache;
  int made = 0;
  const auto make = [&](double v) {
    ++made;
    return std::string(std::signbit(v) ? "-" : "+") +
           (std::isnan(v) ? "nan" : std::to_string(int(std::fabs(v))));
  };
  for (const Step& s : kSteps) {
    EXPECT_EQ(cache.text(s.value, make), s.text) << s.value;
    EXPECT_EQ(made, s.made) << s.value;
  }
}

}  // namespace
