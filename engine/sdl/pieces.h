// The parts of an image worth drawing. A sprite's frame is cut into square
// tiles; tiles that are fully transparent are dropped, and neighbouring tiles
// of the same sort (fully opaque, or partly transparent) are joined into as
// few rectangles as rows and columns allow. An opaque piece can be copied
// without blending: blending a pixel of full alpha gives that pixel. Pure, so
// it can be tested without a renderer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::sdl {

struct Piece {
  int x, y, w, h;  // in the frame's pixels
  bool opaque;
  friend bool operator==(const Piece&, const Piece&) = default;
};

// Tiles of this many pixels square: small enough to leave out the clear
// middle of a HUD, large enough to keep a sprite to a handful of pieces.
inline constexpr int kPieceTile = 16;

// `alpha` holds one byte a pixel, rows `stride` bytes apart; the frame is
// the w × h rectangle whose top-left corner is (x0, y0). Pieces are given
// relative to that corner, row by row from the top.
[[nodiscard]] std::vector<Piece> cut_into_pieces(std::span<const std::uint8_t> alpha, int stride,
                                                 int x0, int y0, int w, int h,
                                                 int tile = kPieceTile);

}  // namespace engine::sdl
