// The parts of an image worth drawing, and how. A sprite's frame is cut into
// square tiles; tiles that are fully transparent are dropped, and
// neighbouring tiles of the same sort are joined into as few rectangles as
// rows and columns allow. The sorts:
// - opaque: every pixel of full alpha, so it can be copied without blending
//   (blending a pixel of full alpha gives that pixel);
// - flat: every pixel the same see-through colour, so it can be blended as a
//   filled rectangle, which is far cheaper than blending a scaled image;
// - blended: the rest.
// Pure, so it can be tested without a renderer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::sdl {

enum class PieceFill : std::uint8_t { opaque, flat, blended };

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Piece {
  int x, y, w, h;  // in the frame's pixels
  PieceFill fill;
  Rgba color;  // the one colour of a flat piece
  friend bool operator==(const Piece&, const Piece&) = default;
};

// `rgba` holds four bytes a pixel (red, green, blue, alpha), rows `stride`
// pixels apart; the frame is the w × h rectangle whose top-left corner is
// (x0, y0). Pieces are given relative to that corner, row by row from the top.
[[nodiscard]] std::vector<Piece> cut_into_pieces(std::span<const std::uint8_t> rgba, int stride,
                                                 int x0, int y0, int w, int h, int tile);

// The cut, among tiles of 8, 16 and 32 pixels, that should cost least to draw:
// small tiles leave out more of a sprite's clear and flat parts, large ones
// make fewer pieces, each of which costs a call.
[[nodiscard]] std::vector<Piece> cheapest_pieces(std::span<const std::uint8_t> rgba, int stride,
                                                 int x0, int y0, int w, int h);

}  // namespace engine::sdl
