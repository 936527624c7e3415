// Degree trigonometry for the engine's angles (counter-clockwise, 0 right,
// y growing downward). The quarter turns are exact, so that a velocity set to
// 270 degrees has no stray horizontal part and gravity at 270 adds to vspeed
// only. The values are the same on every platform (portable_math.h).
#pragma once

#include <cmath>
#include <numbers>

#include "engine/portable_math.h"

namespace engine::angle {

// Straight down, the direction of gravity.
inline constexpr double kDown = 270;

[[nodiscard]] inline double normalized(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

// The angle as a quarter turn q (0 to 4) and what is left, -45 to 45 degrees, in radians.
struct Octant {
  int quarter;
  double rest;
};
[[nodiscard]] inline Octant octant(double degrees) {
  const double r = normalized(degrees);
  const double q = std::round(r / 90);
  return {static_cast<int>(q) % 4, (r - 90 * q) * (std::numbers::pi / 180.0)};
}

[[nodiscard]] inline double cos_deg(double degrees) {
  const double r = normalized(degrees);
  if (r == 0) return 1;
  if (r == 90 || r == 270) return 0;
  if (r == 180) return -1;
  const auto [q, x] = octant(r);
  switch (q) {
    case 0:
      return portable::cos_small(x);
    case 1:
      return -portable::sin_small(x);
    case 2:
      return -portable::cos_small(x);
    default:
      return portable::sin_small(x);
  }
}

[[nodiscard]] inline double sin_deg(double degrees) {
  const double r = normalized(degrees);
  if (r == 0 || r == 180) return 0;
  if (r == 90) return 1;
  if (r == 270) return -1;
  const auto [q, x] = octant(r);
  switch (q) {
    case 0:
      return portable::sin_small(x);
    case 1:
      return portable::cos_small(x);
    case 2:
      return -portable::sin_small(x);
    default:
      return -portable::cos_small(x);
  }
}

// The direction of the vector (dx, dy) in screen coordinates, in [0, 360).
[[nodiscard]] inline double of(double dx, double dy) {
  return normalized(portable::atan2(-dy, dx) * 180.0 / std::numbers::pi);
}

}  // namespace engine::angle
