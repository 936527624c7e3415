#include "engine/sdl/pieces.h"

#include <algorithm>

namespace engine::sdl {
namespace {

enum class Fill : std::uint8_t { empty, opaque, partial };

}  // namespace

std::vector<Piece> cut_into_pieces(std::span<const std::uint8_t> alpha, int stride, int x0, int y0,
                                   int w, int h, int tile) {
  std::vector<Piece> done;
  if (w <= 0 || h <= 0 || tile <= 0 || x0 < 0 || y0 < 0 || stride < x0 + w ||
      alpha.size() < static_cast<std::size_t>(y0 + h - 1) * stride + x0 + w) {
    return done;
  }
  const int columns = (w + tile - 1) / tile;
  const auto fill_of = [&](int tx, int ty) {
    bool any = false;
    bool all = true;
    for (int y = ty * tile; y < std::min(h, (ty + 1) * tile); ++y) {
      const std::uint8_t* row = alpha.data() + static_cast<std::size_t>(y0 + y) * stride + x0;
      for (int x = tx * tile; x < std::min(w, (tx + 1) * tile); ++x) {
        any = any || row[x] != 0;
        all = all && row[x] == 255;
      }
    }
    return !any ? Fill::empty : all ? Fill::opaque : Fill::partial;
  };
  // Runs of like tiles in the row above, still open to be grown downwards.
  std::vector<Piece> open;
  for (int ty = 0; ty * tile < h; ++ty) {
    const int y = ty * tile;
    const int rows = std::min(tile, h - y);
    std::vector<Fill> fills(static_cast<std::size_t>(columns));
    for (int tx = 0; tx < columns; ++tx) fills[static_cast<std::size_t>(tx)] = fill_of(tx, ty);
    std::vector<Piece> runs;
    for (int tx = 0; tx < columns;) {
      const Fill f = fills[static_cast<std::size_t>(tx)];
      int end = tx + 1;
      while (end < columns && fills[static_cast<std::size_t>(end)] == f) ++end;
      if (f != Fill::empty) {
        const int x = tx * tile;
        runs.push_back({x, y, std::min(w, end * tile) - x, rows, f == Fill::opaque});
      }
      tx = end;
    }
    // A run under an open piece of the same span and sort makes it taller.
    std::vector<Piece> next;
    for (Piece& run : runs) {
      const auto above = std::find_if(open.begin(), open.end(), [&](const Piece& p) {
        return p.x == run.x && p.w == run.w && p.opaque == run.opaque;
      });
      if (above != open.end()) {
        above->h += run.h;
        next.push_back(*above);
        open.erase(above);
      } else {
        next.push_back(run);
      }
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  std::sort(done.begin(), done.end(),
            [](const Piece& a, const Piece& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return done;
}

}  // namespace engine::sdl
