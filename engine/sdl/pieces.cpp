/*
 * Cuts one frame of an image into rectangles for drawing. Tiles are classified one row at a time,
 * like neighbours are merged into runs, and a run that lines up with one in the row above extends
 * it downwards. The second function tries the cut at several tile sizes and keeps the one with the
 * lowest estimated cost. Nothing is kept between calls.
 */
#include "engine/sdl/pieces.h"

#include <algorithm>
#include <optional>

namespace engine::sdl {
namespace {

struct Tile {
  std::optional<PieceFill> fill;  // none: fully transparent
  Rgba color;
  // Two clear tiles join as well, and their run is then skipped as a whole. Colour counts only
  // between flat tiles.
  [[nodiscard]] bool joins(const Tile& o) const {
    return fill == o.fill && (fill != PieceFill::flat || color == o.color);
  }
};

}  // namespace

std::vector<Piece> cut_into_pieces(std::span<const std::uint8_t> rgba, int stride, int x0, int y0,
                                   int w, int h, int tile) {
  std::vector<Piece> done;
  // The buffer need only reach the frame's last pixel, not the end of that row: stride 10, x0 2,
  // y0 0, w 4, h 3 needs 4 * (2 * 10 + 2 + 4) = 104 bytes.
  if (w <= 0 || h <= 0 || tile <= 0 || x0 < 0 || y0 < 0 || stride < x0 + w ||
      rgba.size() < 4 * (static_cast<std::size_t>(y0 + h - 1) * stride + x0 + w)) {
    return done;
  }
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = rgba.data() + 4 * (static_cast<std::size_t>(y0 + y) * stride + x0 + x);
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  const auto tile_at = [&](int tx, int ty) {
    const Rgba first = at(tx * tile, ty * tile);
    bool any = false;
    bool all = true;
    bool same = true;
    for (int y = ty * tile; y < std::min(h, (ty + 1) * tile); ++y) {
      for (int x = tx * tile; x < std::min(w, (tx + 1) * tile); ++x) {
        const Rgba c = at(x, y);
        any = any || c.a != 0;
        all = all && c.a == 255;
        same = same && c == first;
      }
    }
    // Clear is tested first, so differing colours under zero alpha don't matter; opaque comes
    // before flat, so a solid one-colour tile is copied, not blended.
    if (!any) return Tile{};
    if (all) return Tile{PieceFill::opaque, {}};
    return same ? Tile{PieceFill::flat, first} : Tile{PieceFill::blended, {}};
  };
  // Rounded up: w 20 with tile 16 gives two columns, the second 4 pixels wide.
  const int columns = (w + tile - 1) / tile;
  // Runs of like tiles in the row above, still open to be grown downwards.
  std::vector<Piece> open;
  std::vector<Tile> tiles(static_cast<std::size_t>(columns));
  for (int ty = 0; ty * tile < h; ++ty) {
    const int y = ty * tile;
    const int rows = std::min(tile, h - y);
    for (int tx = 0; tx < columns; ++tx) tiles[static_cast<std::size_t>(tx)] = tile_at(tx, ty);
    std::vector<Piece> runs;
    for (int tx = 0; tx < columns;) {
      const Tile& t = tiles[static_cast<std::size_t>(tx)];
      int end = tx + 1;
      while (end < columns && tiles[static_cast<std::size_t>(end)].joins(t)) ++end;
      if (t.fill) {
        const int x = tx * tile;
        runs.push_back({x, y, std::min(w, end * tile) - x, rows, *t.fill, t.color});
      }
      tx = end;
    }
    // A run under an open piece of the same span and sort makes it taller.
    std::vector<Piece> next;
    for (const Piece& run : runs) {
      const auto above = std::find_if(open.begin(), open.end(), [&](const Piece& p) {
        return p.x == run.x && p.w == run.w && p.fill == run.fill && p.color == run.color;
      });
      if (above != open.end()) {
        // Copied before the erase, which invalidates the iterator.
        next.push_back(*above);
        next.back().h += run.h;
        open.erase(above);
      } else {
        next.push_back(run);
      }
    }
    // Pieces left in open found no matching run in this row, so they can't grow any more.
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  // Pieces were collected in the order they ended, not the order they start.
  std::sort(done.begin(), done.end(),
            [](const Piece& a, const Piece& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return done;
}

std::vector<Piece> cheapest_pieces(std::span<const std::uint8_t> rgba, int stride, int x0, int y0,
                                   int w, int h) {
  // Rough costs in pixels copied: a blend of an image's pixel against a copy
  // of one, and the setting up of one piece.
  constexpr double kFlatPixel = 2;
  constexpr double kBlendedPixel = 8;
  constexpr double kPiece = 400;
  // A 16 × 16 opaque piece costs 400 + 256 = 656, a blended one 400 + 2048 = 2448.
  const auto cost = [&](const std::vector<Piece>& pieces) {
    double sum = 0;
    for (const Piece& p : pieces) {
      const double per = p.fill == PieceFill::opaque ? 1
                         : p.fill == PieceFill::flat ? kFlatPixel
                                                     : kBlendedPixel;
      sum += kPiece + per * p.w * p.h;
    }
    return sum;
  };
  std::vector<Piece> best;
  double best_cost = 0;
  for (const int tile : {16, 8, 32}) {
    std::vector<Piece> pieces = cut_into_pieces(rgba, stride, x0, y0, w, h, tile);
    const double c = cost(pieces);
    // On a tie the size tried earlier stays.
    if (best.empty() || c < best_cost) {
      best = std::move(pieces);
      best_cost = c;
    }
  }
  return best;
}

}  // namespace engine::sdl
