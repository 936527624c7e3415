// Pass coordinates to whole output pixels, as the renderer places every
// sprite, rectangle and text. Inline, and with no call into the C library:
// the renderer maps a few edges for each of hundreds of commands a frame.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::sdl {

// The nearest whole number, halves away from zero: what lround is defined to
// give for every finite value in int's range, without its call (and the same
// on every platform: MinGW's lround rounds 0.49999999999999994 up). trunc is
// one instruction, and v - trunc(v) is exact.
[[nodiscard]] inline int round_half_away(double v) {
  double whole = std::trunc(v);
  const double part = v - whole;
  if (part >= 0.5) whole += 1;
  if (part <= -0.5) whole -= 1;
  return static_cast<int>(whole);
}

// A run of whole output pixels.
struct Span {
  int start;
  int size;
};

// Maps the span between two pass coordinates to whole output pixels. Both
// edges are rounded on their own, so neighbouring blocks share an edge: no
// seams and no overlaps between the cells of the terrain at any scale.
[[nodiscard]] inline Span to_output(double from, double to, double origin, double offset,
                                    double scale) {
  const int start = round_half_away(origin + (std::min(from, to) - offset) * scale);
  return {start, round_half_away(origin + (std::max(from, to) - offset) * scale) - start};
}

}  // namespace engine::sdl
