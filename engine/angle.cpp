#include "engine/angle.h"

#include <array>
#include <cmath>

namespace engine::angle {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;  // pi / 180
constexpr double kDegreesPerRadian = 57.29577951308232;     // 180 / pi

// sin and cos of x radians, |x| <= pi/4, by their Taylor series to x^19 and
// x^18: the first term left out is below 1e-19 of the result there.
double sin_kernel(double x) {
  const double z = x * x;
  double s = 0;
  for (int n = 19; n > 1; n -= 2) s = (1 - s) * z / ((n - 1) * n);
  return x * (1 - s);
}

double cos_kernel(double x) {
  const double z = x * x;
  double c = 0;
  for (int n = 18; n > 0; n -= 2) c = (1 - c) * z / ((n - 1) * n);
  return 1 - c;
}

// The sine (or with `cosine`, the cosine) of r degrees, 0 <= r < 360. The
// reflections are exact in degrees (each difference is of numbers within a
// factor of two of each other), so only an angle of at most 45 degrees is
// turned into radians.
double trig(double r, bool cosine) {
  double sign = 1;
  if (r > 180) {  // sin(r) = -sin(360 - r), cos(r) = cos(360 - r)
    r = 360 - r;
    if (!cosine) sign = -sign;
  }
  if (r > 90) {  // sin(r) = sin(180 - r), cos(r) = -cos(180 - r)
    r = 180 - r;
    if (cosine) sign = -sign;
  }
  if (r > 45) {  // sin(r) = cos(90 - r), cos(r) = sin(90 - r)
    r = 90 - r;
    cosine = !cosine;
  }
  const double x = r * kRadiansPerDegree;
  return sign * (cosine ? cos_kernel(x) : sin_kernel(x));
}

// atan(k / 8) for k = 0 to 8, the nearest doubles.
constexpr std::array<double, 9> kAtanEighths = {
    0.0,
    0.12435499454676144,
    0.24497866312686414,
    0.35877067027057225,
    0.4636476090008061,
    0.5585993153435624,
    0.6435011087932844,
    0.7188299996216245,
    0.7853981633974483,
};

// atan(t) radians for 0 <= t <= 1: atan(t) = atan(c) + atan((t - c) / (1 + t c))
// with c the eighth at or below t leaves 0 <= u < 1/8 (both parts positive,
// so nothing cancels), where the series to u^23 leaves out less than 1e-22.
double atan_unit(double t) {
  const int k = static_cast<int>(t * 8);
  const double c = k / 8.0;
  const double u = (t - c) / (1 + t * c);
  const double z = u * u;
  double s = 0;
  for (int n = 23; n > 1; n -= 2) s = z * (1.0 / n - s);
  return kAtanEighths[static_cast<std::size_t>(k)] + u * (1 - s);
}

}  // namespace

double cos_deg(double degrees) { return trig(normalized(degrees), true); }
double sin_deg(double degrees) { return trig(normalized(degrees), false); }

double of(double dx, double dy) {
  // atan2(-dy, dx) in degrees, built from the first octant.
  const double y = -dy;
  const double ax = std::fabs(dx), ay = std::fabs(y);
  if (ax == 0 && ay == 0) return std::signbit(dx) ? 180 : 0;
  double d = ay <= ax ? atan_unit(ay / ax) * kDegreesPerRadian
                      : 90 - atan_unit(ax / ay) * kDegreesPerRadian;
  if (std::signbit(dx)) d = 180 - d;
  if (std::signbit(y)) d = 360 - d;
  return d >= 360 ? 0 : d;
}

double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

}  // namespace engine::angle
