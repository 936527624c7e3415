#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Whatever number a save or the console holds, the entry it picks lies in the table.
TEST(IndexOf, PicksTheWholeNumberAtOrBelowAndStaysInTheTable) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::size_t count;
    std::size_t index;
  };
  const Case cases[] = {
      {0, 5, 0},         {2, 5, 2},      {2.7, 5, 2},   {4, 5, 4},
      {3 - 1e-12, 5, 3},  // within the tolerance of 3
      {3 - 1e-6, 5, 2},  {5, 5, 4},      {1e300, 5, 4}, {kInf, 5, 4},
      {-0.5, 5, 0},      {-1e300, 5, 0}, {-kInf, 5, 0}, {kNaN, 5, 0},
      {7, 1, 0},         {kNaN, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::index_of(c.value, c.count), c.index) << c.value << " of " << c.count;
  }
}

}  // namespace
