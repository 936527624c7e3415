// Degree trigonometry for the engine's angles (counter-clockwise, 0 right,
// y growing downward). The quarter turns are exact, so that a velocity set to
// 270 degrees has no stray horizontal part and gravity at 270 adds to vspeed only.
//
// These give the same bits on every build. The C libraries' sin, cos, atan2
// and hypot round their last bits each their own way (glibc's, mingw-w64's and
// musl's all differ), and the game's motion runs through them, so a game
// replayed on another build would drift. Here only +, -, *, / and sqrt are
// used, which IEEE 754 rounds alike everywhere, and the build keeps the
// compiler from fusing them (-ffp-contract=off).
#pragma once

#include <cmath>

namespace engine::angle {

// Straight down, the direction of gravity.
inline constexpr double kDown = 270;

[[nodiscard]] inline double normalized(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

[[nodiscard]] double cos_deg(double degrees);
[[nodiscard]] double sin_deg(double degrees);

// The direction of the vector (dx, dy) in screen coordinates, in [0, 360).
[[nodiscard]] double of(double dx, double dy);

// The length of the vector (dx, dy), for the distances and speeds of the
// game's world (no care is taken for numbers near the limits of a double).
[[nodiscard]] double length(double dx, double dy);

}  // namespace engine::angle
