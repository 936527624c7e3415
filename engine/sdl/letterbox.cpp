/*
 * Fits the view into the window's output and relates pointer positions and drawing scales to the
 * resulting rectangle.
 */
#include "engine/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Rect fit_view(Vec2 output, Vec2 view) {
  if (output.x <= 0 || output.y <= 0 || view.x <= 0 || view.y <= 0) return {};
  // The tighter side decides: 440 × 330 in 1920 × 1080 takes min(4.36, 3.27), giving 1440 × 1080
  // with its left edge at 240.
  const double scale = std::min(output.x / view.x, output.y / view.y);
  // Rounding may not make either side larger than the output.
  const double w = std::min(output.x, std::round(view.x * scale));
  const double h = std::min(output.y, std::round(view.y * scale));
  // An odd leftover pixel goes to the right or bottom bar.
  return {std::floor((output.x - w) / 2), std::floor((output.y - h) / 2), w, h};
}

Vec2 screen_fraction(Vec2 window_fraction, Vec2 output, const Rect& screen) {
  if (screen.empty()) return {-1, -1};
  const double px = window_fraction.x * output.x;
  const double py = window_fraction.y * output.y;
  return {(px - screen.x) / screen.w, (py - screen.y) / screen.h};
}

PassScale pass_scale(const Rect& screen, Vec2 pass_size) {
  if (screen.empty() || pass_size.x <= 0 || pass_size.y <= 0) return {};
  return {screen.w / pass_size.x, screen.h / pass_size.y};
}

}  // namespace engine::sdl
