// The home building: while the robot stands in its zone it refills health and
// energy every frame at a rate set by the home level (1 to 5); a tap on it from
// the zone buys the next level. It shows one sprite frame per level.
#pragma once

#include <array>
#include <optional>

#include "engine/world.h"

namespace economy {

struct HomeLevel {
  double refill;      // health and energy added per frame in the zone
  int frame;          // sprite frame
  double next_price;  // price of the next level; 0 at the top
  // Where a tap buys, from the building's position: the house of this frame
  // down to the robot's row (the picture's row 100, y 150 in the scene). A tap
  // on the sky beside or above it buys nothing, and one on the robot standing
  // at home only lifts it.
  engine::Rect tap;
};
// Indexed by home level − 1.
inline constexpr std::array<HomeLevel, 5> kHomeLevels = {{
    {.refill = 1, .frame = 0, .next_price = 100, .tap = {37, 36, 78, 64}},
    {.refill = 5, .frame = 1, .next_price = 250, .tap = {25, 49, 100, 51}},
    {.refill = 10, .frame = 2, .next_price = 500, .tap = {15, 41, 120, 59}},
    {.refill = 25, .frame = 3, .next_price = 1000, .tap = {13, 35, 124, 65}},
    {.refill = 50, .frame = 4, .next_price = 0, .tap = {17, 46, 116, 54}},
}};
// The building's box: every level's tap box, so that a press on any house
// reaches the building's rule, which then tests the box of the level it shows.
// Level 4's house is the widest and the tallest, so its box holds the others.
inline constexpr engine::Rect kHomeBox = kHomeLevels[3].tap;

// The health and energy level (not the maxima) under which the home sound plays.
inline constexpr double kHomeSoundBelow = 100;

// Robot positions in the home zone: 950 < x < 1150 and 100 < y < 153, strict.
// In play: the columns x 1000 to 1100, standing on the surface or just above.
[[nodiscard]] bool in_home_zone(double robot_x, double robot_y);

// The row of kHomeLevels that a stored home level works from, read like an
// upgrade level (effective_level): below 1 counts as 1, above 5 as 5.
[[nodiscard]] const HomeLevel& home_level(double stored);
// What the next home level costs, or nothing at the top.
[[nodiscard]] std::optional<double> next_home_price(double stored);

void define_home_kind(engine::KindRegistry& r);

}  // namespace economy
