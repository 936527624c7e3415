#include "engine/angle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using engine::angle::cos_deg;
using engine::angle::length;
using engine::angle::of;
using engine::angle::sin_deg;

// How many doubles lie between a and b.
std::int64_t ulps_apart(double a, double b) {
  const auto key = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  return std::abs(key(a) - key(b));
}

// Within two doubles of the reference, or (near a zero, where the reference's
// own long double angle is off by that much) within 1e-18.
::testing::AssertionResult close(double got, long double want) {
  const double w = static_cast<double>(want);
  if (ulps_apart(got, w) <= 2 || std::fabs(static_cast<long double>(got) - want) <= 1e-18L) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << got << " against " << w << ", " << ulps_apart(got, w) << " doubles apart";
}

TEST(Angle, QuarterTurnsAreExactInEveryDirectionAndWinding) {
  const struct {
    double degrees, cos, sin;
  } cases[] = {
      {0, 1, 0},
      {90, 0, 1},
      {180, -1, 0},
      {270, 0, -1},
      {360, 1, 0},
      {-90, 0, -1},
      {-180, -1, 0},
      {450, 0, 1},
      {720, 1, 0},
      {-630, 0, 1},
      {30, std::sqrt(3.0) / 2, 0.5},
  };
  for (const auto& c : cases) {
    if (c.degrees == 30) {
      EXPECT_LE(ulps_apart(cos_deg(c.degrees), c.cos), 1);
      EXPECT_LE(ulps_apart(sin_deg(c.degrees), c.sin), 1);
      continue;
    }
    EXPECT_EQ(cos_deg(c.degrees), c.cos) << c.degrees;
    EXPECT_EQ(sin_deg(c.degrees), c.sin) << c.degrees;
  }
}

TEST(Angle, AgreesWithTheCLibraryToTheLastBits) {
  // A sweep over several turns, both ways, at a step that hits no round
  // angle, against the long double functions (which carry more bits than a
  // double, so their result rounded to a double is the true one or next to it).
  constexpr long double kPi = std::numbers::pi_v<long double>;
  for (double d = -725; d < 725; d += 0.0371) {
    const long double r = static_cast<long double>(engine::angle::normalized(d)) * kPi / 180;
    EXPECT_TRUE(close(cos_deg(d), std::cos(r))) << d;
    EXPECT_TRUE(close(sin_deg(d), std::sin(r))) << d;
  }
  for (double x = -40; x < 40; x += 0.173) {
    for (double y = -40; y < 40; y += 0.219) {
      const long double want = std::atan2(-static_cast<long double>(y), x) * 180 / kPi;
      EXPECT_TRUE(close(of(x, y), want < 0 ? want + 360 : want)) << x << ", " << y;
      EXPECT_LE(ulps_apart(length(x, y), std::hypot(x, y)), 1) << x << ", " << y;
    }
  }
}

TEST(Angle, DirectionsOfTheAxesAndDiagonalsAndBackFromSineAndCosine) {
  // Screen coordinates: y grows downward, so up is 90.
  const struct {
    double dx, dy, degrees;
  } cases[] = {
      {1, 0, 0},    {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}, {2, -2, 45},    {-3, -3, 135},
      {-4, 4, 225}, {5, 5, 315}, {1, -0.0, 0}, {0, 0, 0},   {-0.0, 0, 180},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(of(c.dx, c.dy), c.degrees, 1e-13) << c.dx << ", " << c.dy;
    EXPECT_GE(of(c.dx, c.dy), 0);
    EXPECT_LT(of(c.dx, c.dy), 360);
  }
  for (double d = 0; d < 360; d += 0.731) {
    EXPECT_NEAR(of(cos_deg(d), -sin_deg(d)), d, 1e-12) << d;
  }
  EXPECT_EQ(length(3, 4), 5);
  EXPECT_EQ(length(-3, 0), 3);
}

// The reason these are the engine's own: every build must give these very
// bits. The sums are of the bit patterns of many results, as the Linux build
// gives them; a build whose arithmetic differs in one last bit anywhere fails.
TEST(Angle, GiveTheSameBitsOnEveryBuild) {
  std::uint64_t trig = 0, direction = 0, lengths = 0;
  for (int i = 0; i < 20000; ++i) {
    const double d = -1000 + i * 0.1003;
    trig = trig * 31 + std::bit_cast<std::uint64_t>(sin_deg(d));
    trig = trig * 31 + std::bit_cast<std::uint64_t>(cos_deg(d));
    // A spread of inputs made by arithmetic alone (not by the C library).
    const double x = (i * 7919 % 1000) / 10.0 - 50.05, y = (i % 101) - 50.5;
    direction = direction * 31 + std::bit_cast<std::uint64_t>(of(x, y));
    lengths = lengths * 31 + std::bit_cast<std::uint64_t>(length(i * 0.37 - 3000, y));
  }
  EXPECT_EQ(trig, 16192910158521181228u);
  EXPECT_EQ(direction, 8781568966603215155u);
  EXPECT_EQ(lengths, 9791886907384520136u);
}

}  // namespace
