// Degree trigonometry for the engine's angles (counter-clockwise, 0 right,
// y growing downward). The quarter turns are exact, so that a velocity set to
// 270 degrees has no stray horizontal part and gravity at 270 adds to vspeed only.
#pragma once

#include <cmath>
#include <numbers>

namespace engine::angle {

// Straight down, the direction of gravity.
inline constexpr double kDown = 270;

[[nodiscard]] inline double normalized(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

[[nodiscard]] inline double cos_deg(double degrees) {
  const double r = normalized(degrees);
  if (r == 0) return 1;
  if (r == 90 || r == 270) return 0;
  if (r == 180) return -1;
  return std::cos(r * std::numbers::pi / 180.0);
}

[[nodiscard]] inline double sin_deg(double degrees) {
  const double r = normalized(degrees);
  if (r == 0 || r == 180) return 0;
  if (r == 90) return 1;
  if (r == 270) return -1;
  return std::sin(r * std::numbers::pi / 180.0);
}

// The direction of the vector (dx, dy) in screen coordinates, in [0, 360).
[[nodiscard]] inline double of(double dx, double dy) {
  return normalized(std::atan2(-dy, dx) * 180.0 / std::numbers::pi);
}

}  // namespace engine::angle
