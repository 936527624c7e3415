// The spatial grid the world files its entities in, so that the queries and
// the collision pass look only at what stands near a box or a point.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/entity.h"
#include "engine/geometry.h"

namespace engine {

inline constexpr double kCell = 50;
// Boxes spanning more cells than this on either axis are kept in a plain list
// instead of being filed in every cell they cover.
inline constexpr int kMaxCellsPerAxis = 4;

// A uniform grid of 50 px cells over the scene. Every live entity with a box
// of some area is filed in the cells its box covers; boxes that are large or
// reach outside the scene go to `oversized`, which every query also scans
// (a frozen one of those is left out until it is woken).
struct Grid {
  int cols = 0;
  int rows = 0;
  std::vector<std::vector<Entity*>> cells;
  std::vector<Entity*> oversized;

  void reset(double width, double height) {
    cols = std::max(0, static_cast<int>(std::ceil(width / kCell)));
    rows = std::max(0, static_cast<int>(std::ceil(height / kCell)));
    cells.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), {});
    oversized.clear();
  }

  std::vector<Entity*>& cell(int cx, int cy) {
    return cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(cols) +
                 static_cast<std::size_t>(cx)];
  }

  // A cell number for a coordinate already divided by the cell size. Far-off
  // coordinates (a hand-edited save can hold 1e300) are held to a range that
  // the cast to int and the differences of two cell numbers cannot overflow;
  // such cells lie outside every scene anyway.
  static int cell_number(double v) {
    constexpr double kFar = 1 << 28;
    if (!(v > -kFar)) return -(1 << 28);  // NaN too
    if (v > kFar) return 1 << 28;
    return static_cast<int>(v);
  }

  // The cells a box covers (right and bottom edges excluded), unclamped.
  static void span(const Rect& r, int& x0, int& y0, int& x1, int& y1) {
    x0 = cell_number(std::floor(r.x / kCell));
    y0 = cell_number(std::floor(r.y / kCell));
    x1 = cell_number(std::ceil(r.right() / kCell)) - 1;
    y1 = cell_number(std::ceil(r.bottom() / kCell)) - 1;
  }

  // Calls f for every filed entity that may overlap r (with repeats when an
  // entity spans several cells). f returns true to stop.
  template <class F>
  bool visit(const Rect& r, F&& f) {
    if (!(r.w > 0 && r.h > 0) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
        !std::isfinite(r.w) || !std::isfinite(r.h)) {
      return false;
    }
    int x0, y0, x1, y1;
    span(r, x0, y0, x1, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, cols - 1);
    y1 = std::min(y1, rows - 1);
    for (int cy = y0; cy <= y1; ++cy) {
      for (int cx = x0; cx <= x1; ++cx) {
        for (Entity* e : cell(cx, cy)) {
          if (f(e)) return true;
        }
      }
    }
    for (Entity* e : oversized) {
      if (f(e)) return true;
    }
    return false;
  }

  template <class F>
  bool visit_point(double px, double py, F&& f) {
    if (std::isfinite(px) && std::isfinite(py)) {
      const int cx = cell_number(std::floor(px / kCell));
      const int cy = cell_number(std::floor(py / kCell));
      if (cx >= 0 && cy >= 0 && cx < cols && cy < rows) {
        for (Entity* e : cell(cx, cy)) {
          if (f(e)) return true;
        }
      }
    }
    for (Entity* e : oversized) {
      if (f(e)) return true;
    }
    return false;
  }
};

}  // namespace engine
