/*
 * Takes the first shelf, in order of opening, that suits the picture, or opens one of its height
 * below the last.
 */
#include "engine/sdl/shelves.h"

namespace engine::sdl {

std::optional<Spot> Shelves::place(int w, int h) {
  if (!fits(w, h)) return std::nullopt;
  Shelf* shelf = nullptr;
  for (Shelf& s : shelves_) {
    // A 12-row shelf takes heights 9 to 12: 36 <= 9 * 4, but not 8 * 4.
    if (s.h >= h && s.h * 3 <= h * 4 && s.x + w + kGap <= width_) {
      shelf = &s;
      break;
    }
  }
  if (shelf == nullptr) {
    const int y = shelves_.empty() ? top_ : shelves_.back().y + shelves_.back().h + kGap;
    if (y + h > bottom_) return std::nullopt;
    shelf = &shelves_.emplace_back(Shelf{y, h, 0});
  }
  const Spot at{shelf->x, shelf->y};
  shelf->x += w + kGap;
  return at;
}

}  // namespace engine::sdl
