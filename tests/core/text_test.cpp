#include "core/text.h"

#include <gtest/gtest.h>

#include <limits>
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

}  // namespace
