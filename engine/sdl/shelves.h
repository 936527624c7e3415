// Places pictures in a band of rows of a texture, on shelves: a shelf is a
// row as tall as the first picture put on it, filled from the left; a new one
// opens below the others. A picture goes on the lowest shelf that is tall
// enough and no more than a third taller than it, so that little height is
// wasted. A clear column and row keep neighbours apart, so that nothing of
// one bleeds into another where the GPU samples near an edge. Nothing is
// freed one picture at a time: the band is cleared whole. Pure, so it can be
// tested without a renderer.
#pragma once

#include <optional>
#include <vector>

namespace engine::sdl {

struct Spot {
  int x, y;
  friend bool operator==(const Spot&, const Spot&) = default;
};

class Shelves {
 public:
  static constexpr int kGap = 1;  // a clear column and row between pictures

  Shelves() = default;
  // The band of rows top..bottom - 1, columns 0..width - 1.
  Shelves(int top, int bottom, int width) : top_(top), bottom_(bottom), width_(width) {}

  // Where a w x h picture goes, or nothing when the band has no room.
  [[nodiscard]] std::optional<Spot> place(int w, int h);
  // Whether a w x h picture would go in the band were it clear.
  [[nodiscard]] bool fits(int w, int h) const {
    return w > 0 && h > 0 && w + kGap <= width_ && h <= bottom_ - top_;
  }
  // Forgets every picture placed.
  void clear() { shelves_.clear(); }

  [[nodiscard]] int height() const { return bottom_ - top_; }

 private:
  struct Shelf {
    int y, h, x;  // its top, height and the first free column
  };
  int top_ = 0;
  int bottom_ = 0;
  int width_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace engine::sdl
