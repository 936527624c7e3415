// The game scene's layout: which kind stands in which cell, as bands of rows.
#pragma once

#include <array>

#include "core/kinds.h"

namespace world {

// The ground gets richer with depth: plain dirt near the surface (the only
// kind that draws for ore in a fresh world), then the five deeper dirts, whose
// draws make iron within reach of a few upgrades and diamonds near the bottom.
struct GroundBand {
  double top;     // first row's top edge
  double bottom;  // last row's top edge
  core::Kind kind;
};

inline constexpr std::array kGroundBands = {
    GroundBand{.top = 200, .bottom = 2950, .kind = core::Kind::dirt},
    GroundBand{.top = 3000, .bottom = 5950, .kind = core::Kind::dirt10000},
    GroundBand{.top = 6000, .bottom = 8950, .kind = core::Kind::dirt20000},
    GroundBand{.top = 9000, .bottom = 11450, .kind = core::Kind::dirt30000},
    GroundBand{.top = 11500, .bottom = 13450, .kind = core::Kind::dirt40000},
    GroundBand{.top = 13500, .bottom = 14950, .kind = core::Kind::dirt50000},
};

// The kind of the ground cell whose top edge is at y (plain dirt outside the bands).
[[nodiscard]] constexpr core::Kind ground_kind(double y) {
  for (const auto& band : kGroundBands) {
    if (y >= band.top && y <= band.bottom) return band.kind;
  }
  return core::Kind::dirt;
}

// The border columns hold stone from this row down to the last saved row.
inline constexpr double kBorderTop = 100;
// The two surface coal cells beside the start.
inline constexpr std::array<double, 2> kSurfaceCoalX = {550, 650};
// Where the robot starts in a game without a save file.
inline constexpr double kStartX = 950;
inline constexpr double kStartY = 150;
// The buildings stand on the ground row with their 150 × 150 art.
inline constexpr double kShopX = 150;
inline constexpr double kShopY = 50;
inline constexpr double kHomeX = 1000;
inline constexpr double kHomeY = 50;
// Where the clouds' generator stands, in the sky at the world's left edge.
inline constexpr double kCloudsGeneratorX = 0;
inline constexpr double kCloudsGeneratorY = 0;

}  // namespace world
