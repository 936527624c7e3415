#include "engine/portable_math.h"

#include <cmath>
#include <numbers>

namespace engine::portable {

namespace {

// arctan for 0 <= t <= 1: halves the angle twice (tan(a/2) = t / (1 + sqrt(1 + t²)))
// to bring t under tan(pi/16), then sums the series to the terms that still count.
double atan_unit(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1 + std::sqrt(1 + t * t));
  const double z = t * t;
  double sum = 0;
  for (int k = 12; k >= 1; --k) {
    sum = z * (1.0 / (2 * k + 1) - sum);
  }
  return 4 * (t - t * sum);
}

}  // namespace

double sin_small(double x) {
  // The kernel polynomial of the classic fdlibm sine on [-pi/4, pi/4].
  constexpr double S1 = -1.66666666666666324348e-01;
  constexpr double S2 = 8.33333333332248946124e-03;
  constexpr double S3 = -1.98412698298579493134e-04;
  constexpr double S4 = 2.75573137070700676789e-06;
  constexpr double S5 = -2.50507602534068634195e-08;
  constexpr double S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x + z * x * (S1 + z * r);
}

double cos_small(double x) {
  constexpr double C1 = 4.16666666666666019037e-02;
  constexpr double C2 = -1.38888888888741095749e-03;
  constexpr double C3 = 2.48015872894767294178e-05;
  constexpr double C4 = -2.75573143513906633035e-07;
  constexpr double C5 = 2.08757232129817482790e-09;
  constexpr double C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + z * r);
}

double atan2(double y, double x) {
  // Special values come out as the same exact constants from every C library.
  if (std::isnan(x) || std::isnan(y) || std::isinf(x) || std::isinf(y) || y == 0 || x == 0) {
    return std::atan2(y, x);
  }
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  double a = ay <= ax ? atan_unit(ay / ax) : std::numbers::pi / 2 - atan_unit(ax / ay);
  if (x < 0) a = std::numbers::pi - a;
  return y < 0 ? -a : a;
}

double hypot(double a, double b) {
  a = std::fabs(a);
  b = std::fabs(b);
  if (std::isinf(a) || std::isinf(b)) return INFINITY;
  if (std::isnan(a) || std::isnan(b)) return NAN;
  const double m = a > b ? a : b;
  if (m == 0) return 0;
  if (m > 1e150 || m < 1e-150) {
    // Scaled by a power of two (exact), so that the squares neither overflow nor vanish.
    const int e = std::ilogb(m);
    const double sa = std::scalbn(a, -e);
    const double sb = std::scalbn(b, -e);
    return std::scalbn(std::sqrt(sa * sa + sb * sb), e);
  }
  return std::sqrt(a * a + b * b);
}

}  // namespace engine::portable
