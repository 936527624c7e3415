// The engine's own sine, cosine, arc tangent and vector length: as close to
// the exact values as the C library's (which differ from platform to
// platform, and so cannot be what the game's motion rests on), and the same
// at the edges: quarter turns, zeros, signs, infinities and huge sides.
#include "engine/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/angle.h"

namespace engine {
namespace {

// How far apart two doubles are, in units in the last place of the larger.
double ulps(double a, double b) {
  if (a == b) return 0;
  const double scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) / (std::nextafter(scale, INFINITY) - scale);
}

TEST(PortableMath, DegreeTrigonometryIsWithinAFewUlpsAllRound) {
  // The kernels, on the eighth of a turn they serve, against the library.
  double worst = 0;
  for (double x = -std::numbers::pi / 4; x <= std::numbers::pi / 4; x += 1e-4) {
    worst = std::max({worst, ulps(portable::sin_small(x), std::sin(x)),
                      ulps(portable::cos_small(x), std::cos(x))});
  }
  EXPECT_LE(worst, 1);
  // All round, in degrees: the library's own answer carries the rounding of
  // degrees × pi / 180 (up to 4e-16 near a full turn), so it is met within that.
  for (double d = -720; d <= 720; d += 0.0137) {
    const double rad = angle::normalized(d) * std::numbers::pi / 180;
    EXPECT_NEAR(angle::sin_deg(d), std::sin(rad), 2e-15) << d;
    EXPECT_NEAR(angle::cos_deg(d), std::cos(rad), 2e-15) << d;
  }
  // A quarter turn on, sine becomes cosine exactly.
  for (int d = -360; d < 360; ++d) EXPECT_EQ(angle::sin_deg(d + 90), angle::cos_deg(d)) << d;
  // Quarter turns stay exact.
  const struct {
    double degrees, sin, cos;
  } exact[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {-90, -1, 0}, {450, 1, 0}};
  for (const auto& e : exact) {
    EXPECT_EQ(angle::sin_deg(e.degrees), e.sin) << e.degrees;
    EXPECT_EQ(angle::cos_deg(e.degrees), e.cos) << e.degrees;
  }
}

TEST(PortableMath, ArcTangentMatchesTheLibraryInEveryQuadrantAndAtTheEdges) {
  double worst = 0;
  for (double a = -3.2; a <= 3.2; a += 0.00931) {
    for (double r : {1e-9, 0.37, 1.0, 250.0, 3e7}) {
      const double y = r * std::sin(a);
      const double x = r * std::cos(a);
      worst = std::max(worst, ulps(portable::atan2(y, x), std::atan2(y, x)));
    }
  }
  EXPECT_LT(worst, 4);
  const double inf = std::numeric_limits<double>::infinity();
  const double edges[][2] = {{0.0, 0.0},  {-0.0, 0.0}, {0.0, -0.0}, {-0.0, -0.0},   {0.0, -3.0},
                             {-0.0, -3},  {5, 0},      {-5, 0},     {inf, 1},       {1, -inf},
                             {-inf, inf}, {1, 1},      {-1, -1},    {1e-300, 1e300}};
  for (const auto& e : edges) {
    const double got = portable::atan2(e[0], e[1]);
    const double want = std::atan2(e[0], e[1]);
    EXPECT_LE(ulps(got, want), 2) << e[0] << ", " << e[1];
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << e[0] << ", " << e[1];
  }
  EXPECT_TRUE(std::isnan(portable::atan2(NAN, 1)));
  // The engine's directions: screen coordinates, y down.
  EXPECT_EQ(angle::of(1, 0), 0);
  EXPECT_NEAR(angle::of(0, -1), 90, 1e-12);
  EXPECT_NEAR(angle::of(-1, 1), 225, 1e-12);
}

TEST(PortableMath, LengthNeitherOverflowsNorVanishes) {
  const struct {
    double a, b, length;
  } cases[] = {
      {3, 4, 5},
      {-3, 4, 5},
      {0, 0, 0},
      {1e200, 1e200, 1e200 * std::numbers::sqrt2},
      {3e-200, 4e-200, 5e-200},
      {std::numeric_limits<double>::infinity(), NAN, std::numeric_limits<double>::infinity()}};
  for (const auto& c : cases) {
    EXPECT_LE(ulps(portable::hypot(c.a, c.b), c.length), 2) << c.a << ", " << c.b;
  }
  for (double a = 0.001; a < 1000; a *= 1.37) {
    EXPECT_LE(ulps(portable::hypot(a, 0.7 * a + 1), std::hypot(a, 0.7 * a + 1)), 2) << a;
  }
}

}  // namespace
}  // namespace engine
