// Plain value types shared by every part of the engine: points, boxes, colours.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

struct Vec2 {
  double x = 0;
  double y = 0;
};

// An axis-aligned box. Boxes touch when an edge of one lies on an edge of the
// other; they overlap only when their interiors meet (touching is not overlap).
struct Rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;

  [[nodiscard]] constexpr double right() const { return x + w; }
  [[nodiscard]] constexpr double bottom() const { return y + h; }
  [[nodiscard]] constexpr bool empty() const { return w <= 0 || h <= 0; }
  // Half-open: the left and top edges belong to the box, the right and bottom do not.
  [[nodiscard]] constexpr bool contains(double px, double py) const {
    return !empty() && px >= x && px < x + w && py >= y && py < y + h;
  }
  [[nodiscard]] constexpr bool overlaps(const Rect& o) const {
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() &&
           o.y < bottom();
  }
  [[nodiscard]] constexpr Rect moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
};

// Engine colour numbers: red in the low byte, then green, then blue (0xBBGGRR).
using Color = std::uint32_t;
inline constexpr Color kWhite = 16777215;
inline constexpr Color kBlack = 0;
inline constexpr Color kGreen = 32768;
inline constexpr Color kRed = 255;

[[nodiscard]] constexpr std::uint8_t red_of(Color c) { return c & 0xff; }
[[nodiscard]] constexpr std::uint8_t green_of(Color c) { return (c >> 8) & 0xff; }
[[nodiscard]] constexpr std::uint8_t blue_of(Color c) { return (c >> 16) & 0xff; }

// Game numbers are doubles compared with a small tolerance.
inline constexpr double kTolerance = 1e-9;
[[nodiscard]] inline bool nearly(double a, double b, double eps = kTolerance) {
  return std::fabs(a - b) <= eps;
}

// The entry that a game number picks from a table of `count` entries (a row,
// a frame, a level): the whole number at or below it, where a value within the
// tolerance under a whole number counts as that number. Values below 0 and NaN
// pick the first entry, values past the end the last, so that no number read
// from a save or set by hand can reach outside the table.
[[nodiscard]] inline std::size_t index_of(double value, std::size_t count) {
  if (count == 0 || !(value > 0)) return 0;
  const double whole = std::floor(value + kTolerance);
  const auto last = static_cast<double>(count - 1);
  return whole >= last ? count - 1 : static_cast<std::size_t>(whole);
}

}  // namespace engine
