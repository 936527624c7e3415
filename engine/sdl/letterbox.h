// Where the game screen sits in the window, and how a pointer in the window
// maps onto it. The view (440 × 330) is scaled to fit the window's pixels,
// centred, with black bars on the two sides it does not fill; the overlay is
// stretched over that same rectangle. Pure functions, so they can be tested
// without a window.
#pragma once

#include "engine/geometry.h"

namespace engine::sdl {

// The screen rectangle, in output pixels, for a view of the given size: as
// large as fits, keeping the view's shape, centred. Whole pixels, so that
// the edges of the picture stay sharp. Empty when either size is empty.
[[nodiscard]] Rect fit_view(Vec2 output, Vec2 view);

// A point given as a fraction of the window (0..1 each way: SDL's touch
// coordinates, or mouse coordinates divided by the window size) as a fraction
// of the screen rectangle. Points in the bars map outside 0..1. A window with
// no screen rectangle (minimised) maps every point to (-1, -1).
[[nodiscard]] Vec2 screen_fraction(Vec2 window_fraction, Vec2 output, const Rect& screen);

// The scale from view pixels to output pixels for one pass: the screen
// rectangle divided by the size that pass draws in (the view or the overlay).
struct PassScale {
  double sx = 1;
  double sy = 1;
};
[[nodiscard]] PassScale pass_scale(const Rect& screen, Vec2 pass_size);

}  // namespace engine::sdl
