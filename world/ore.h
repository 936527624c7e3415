// Ore generation. A plain dirt draws once when a fresh world is built; each
// deeper dirt draws once a few seconds (of active time) after it is created;
// stone that comes into being in the three start-area cells is turned back
// into dirt. With a save file, the blocks restore their cells instead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/kinds.h"
#include "engine/world.h"

namespace world {

using core::Kind;

// A draw p is a whole number from 0 to 1000000, both included.
inline constexpr std::int64_t kDrawMax = 1000000;
// A fresh world reseeds the generator this often before each plain dirt's draw.
inline constexpr int kFreshReseeds = 1000;

// A band is open at both ends: low < p < high turns the block into `result`.
struct OreBand {
  std::int64_t low;
  std::int64_t high;
  Kind result;
};

struct OreRow {
  Kind drawing;
  std::array<OreBand, 4> bands;
  int band_count;
};

// clang-format off
inline constexpr std::array kOreRows = {
    OreRow{.drawing = Kind::dirt, .bands = {{
        {880000, 929999, Kind::stone}, {930000, 970000, Kind::coal}, {970000, 1000000, Kind::copper}, {}}},
        .band_count = 3},
    OreRow{.drawing = Kind::dirt10000, .bands = {{
        {880000, 929999, Kind::stone}, {930000, 970000, Kind::coal}, {970000, 1000000, Kind::copper}, {}}},
        .band_count = 3},
    OreRow{.drawing = Kind::dirt20000, .bands = {{
        {880000, 929999, Kind::stone}, {930000, 970000, Kind::coal}, {970000, 980000, Kind::copper},
        {980000, 1000000, Kind::iron}}},
        .band_count = 4},
    OreRow{.drawing = Kind::dirt30000, .bands = {{
        {880000, 929999, Kind::stone}, {930000, 970000, Kind::coal}, {970000, 980000, Kind::iron},
        {980000, 1000000, Kind::copper}}},
        .band_count = 4},
    OreRow{.drawing = Kind::dirt40000, .bands = {{
        {880000, 929999, Kind::stone}, {930000, 970000, Kind::coal}, {970000, 990000, Kind::iron},
        {995000, 1000000, Kind::gold}}},
        .band_count = 4},
    OreRow{.drawing = Kind::dirt50000, .bands = {{
        {880000, 929999, Kind::stone}, {930000, 970000, Kind::coal}, {970000, 995000, Kind::gold},
        {998000, 1000000, Kind::diamond}}},
        .band_count = 4},
};
// clang-format on

// What a block of the drawing kind becomes for the draw p; nothing when p lies
// on a band's end or outside every band (the block stays as it is), or when
// the kind does not draw.
[[nodiscard]] constexpr std::optional<Kind> ore_for(Kind drawing, std::int64_t p) {
  for (const auto& row : kOreRows) {
    if (row.drawing != drawing) continue;
    for (int i = 0; i < row.band_count; ++i) {
      const OreBand& band = row.bands[static_cast<std::size_t>(i)];
      if (band.low < p && p < band.high) return band.result;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The centres of the start-area cells, just under the surface row, where no
// stone may stay.
inline constexpr std::array<engine::Vec2, 3> kStartArea = {{{575, 225}, {625, 225}, {675, 225}}};

// A stone's own fields: frames it has gone without support while it has
// never fallen, and whether it has fallen once.
inline constexpr std::string_view kStoneFields[] = {"timer", "hasFallen"};
inline constexpr int kStoneTimerField = 0;
inline constexpr int kStoneHasFallenField = 1;
[[nodiscard]] inline double& stone_timer(engine::Entity& stone) {
  return stone.field(kStoneTimerField);
}
[[nodiscard]] inline double& hasFallen(engine::Entity& stone) {
  return stone.field(kStoneHasFallenField);
}

// Held by the layout while it creates the terrain: the thousands of blocks
// created then ask once whether a save exists, not each on its own (nothing
// writes the save while a scene builds).
class TerrainBuild {
 public:
  explicit TerrainBuild(engine::World& w);
  ~TerrainBuild();
  TerrainBuild(const TerrainBuild&) = delete;
  TerrainBuild& operator=(const TerrainBuild&) = delete;
};

// Creation rules of the kinds that take part in ore generation.
void create_dirt(engine::World& w, engine::Entity& block);
void create_deeper_dirt(engine::World& w, engine::Entity& block);
void create_stone(engine::World& w, engine::Entity& block);
// Timer rule of a deeper dirt: timer 0 is its one draw.
void deeper_dirt_timer(engine::World& w, engine::Entity& block, int timer);

}  // namespace world
