// The terrain: one block entity per 50 × 50 cell, of fifteen kinds. This is
// the block kinds table (what mining a kind costs and yields, how it is drawn
// and saved) and the rules every block runs: tapping, touch-digging, laser
// wear, breaking, crack overlays and fog.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/game_state.h"
#include "core/kinds.h"
#include "engine/world.h"

namespace world {

using core::GameState;
using core::Kind;

// ---- Geometry of the game scene
inline constexpr double kCell = 50;
// Playable columns have left edges 50 to 1150; the border columns stand at 0 and 1200.
inline constexpr double kFirstColumn = 50;
inline constexpr double kLastColumn = 1150;
inline constexpr double kLeftBorder = 0;
inline constexpr double kRightBorder = 1200;
// The robot stands on the surface at y 150; the ground starts at y 200 and the
// save file keeps the rows down to 14950.
inline constexpr double kSurfaceY = 150;
inline constexpr double kGroundY = 200;
inline constexpr double kLastSavedRow = 14950;
inline constexpr double kBedrockY = 15000;

// Whether a block at this position lies in a cell the save file records.
[[nodiscard]] constexpr bool in_saved_range(double x, double y) {
  return x >= kFirstColumn && x <= kLastColumn && y >= kGroundY && y <= kLastSavedRow;
}

// ---- The block kinds table
// Fog threshold: while the robot's y is above it, the block is fogged beyond
// the lighting radius; at or above the robot, fogged in full.
inline constexpr double kNeverFogged = -1;

struct BlockKind {
  Kind kind;
  // Mining. A kind without hit points (start_hp 0) is left alone by taps, the
  // touch-dig keys and the laser.
  double start_hp = 0;
  bool has_destroy_rule = false;
  double energy_cost = 0;              // taken by the destroy rule
  double destroy_sound = 0;            // factor of player_mines_and_destroys_block
  double hit_sound = 0;                // factor of player_mines_block
  double GameState::*cargo = nullptr;  // counter credited when the robot breaks it
  bool tap = false;                    // broken by tapping
  bool touch_dig = false;
  double laser_wear = 0;     // hit points per frame of bolt contact, × pickaxe
  bool stops_laser = false;  // the bolt is removed on contact (plain dirts)
  // Drawing and persistence.
  std::string_view sprite;
  double fog_threshold = kNeverFogged;
  bool cracks = false;
  std::string_view hud_label;  // shown after "+1 " when one is destroyed
  std::string_view save_tag;
  // Seconds until a deeper dirt draws for ore (0: it does not).
  double conversion_seconds = 0;
};

// clang-format off
inline constexpr std::array kBlockKinds = {
    BlockKind{.kind = Kind::bedrock,    .start_hp = 0,   .has_destroy_rule = false, .energy_cost = 0,    .destroy_sound = 0,    .hit_sound = 0,    .cargo = nullptr,                            .tap = false, .touch_dig = false, .laser_wear = 0, .stops_laser = false,
              .sprite = "bedrock", .fog_threshold = kNeverFogged, .cracks = false, .hud_label = "",          .save_tag = "obj_bedrock",    .conversion_seconds = 0},
    BlockKind{.kind = Kind::topdirt,    .start_hp = 0,   .has_destroy_rule = false, .energy_cost = 0,    .destroy_sound = 0,    .hit_sound = 0,    .cargo = nullptr,                            .tap = false, .touch_dig = false, .laser_wear = 0, .stops_laser = false,
              .sprite = "topdirt", .fog_threshold = kNeverFogged, .cracks = false, .hud_label = "",          .save_tag = "obj_topdirt",    .conversion_seconds = 0},
    BlockKind{.kind = Kind::dirt_entry, .start_hp = 3,   .has_destroy_rule = true,  .energy_cost = 0.01, .destroy_sound = 0.25, .hit_sound = 1,    .cargo = &GameState::player_cargo_dirt,      .tap = true,  .touch_dig = true,  .laser_wear = 1, .stops_laser = true,
              .sprite = "dirt",    .fog_threshold = kNeverFogged, .cracks = true,  .hud_label = "Dirt",      .save_tag = "obj_dirt_entry", .conversion_seconds = 0},
    BlockKind{.kind = Kind::dirt,       .start_hp = 3,   .has_destroy_rule = true,  .energy_cost = 0.01, .destroy_sound = 0.25, .hit_sound = 0.25, .cargo = &GameState::player_cargo_dirt,      .tap = true,  .touch_dig = true,  .laser_wear = 1, .stops_laser = true,
              .sprite = "dirt",    .fog_threshold = 200,          .cracks = true,  .hud_label = "Dirt",      .save_tag = "obj_dirt",       .conversion_seconds = 0},
    BlockKind{.kind = Kind::dirt10000,  .start_hp = 4,   .has_destroy_rule = true,  .energy_cost = 0.02, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_dirt10000, .tap = true,  .touch_dig = true,  .laser_wear = 1, .stops_laser = false,
              .sprite = "dirt",    .fog_threshold = 250,          .cracks = true,  .hud_label = "Dirt10000", .save_tag = "obj_dirt10000",  .conversion_seconds = 3},
    BlockKind{.kind = Kind::dirt20000,  .start_hp = 7,   .has_destroy_rule = true,  .energy_cost = 0.03, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_dirt20000, .tap = true,  .touch_dig = true,  .laser_wear = 1, .stops_laser = false,
              .sprite = "dirt",    .fog_threshold = 250,          .cracks = true,  .hud_label = "Dirt20000", .save_tag = "obj_dirt20000",  .conversion_seconds = 5},
    BlockKind{.kind = Kind::dirt30000,  .start_hp = 10,  .has_destroy_rule = true,  .energy_cost = 0.04, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_dirt30000, .tap = true,  .touch_dig = true,  .laser_wear = 1, .stops_laser = false,
              .sprite = "dirt",    .fog_threshold = 250,          .cracks = true,  .hud_label = "Dirt30000", .save_tag = "obj_dirt30000",  .conversion_seconds = 7},
    BlockKind{.kind = Kind::dirt40000,  .start_hp = 15,  .has_destroy_rule = true,  .energy_cost = 0.05, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_dirt40000, .tap = true,  .touch_dig = true,  .laser_wear = 1, .stops_laser = false,
              .sprite = "dirt",    .fog_threshold = 250,          .cracks = true,  .hud_label = "Dirt40000", .save_tag = "obj_dirt40000",  .conversion_seconds = 9},
    BlockKind{.kind = Kind::dirt50000,  .start_hp = 20,  .has_destroy_rule = true,  .energy_cost = 0.06, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_dirt50000, .tap = true,  .touch_dig = true,  .laser_wear = 1, .stops_laser = false,
              .sprite = "dirt",    .fog_threshold = 250,          .cracks = true,  .hud_label = "Dirt50000", .save_tag = "obj_dirt50000",  .conversion_seconds = 12},
    BlockKind{.kind = Kind::coal,       .start_hp = 7,   .has_destroy_rule = true,  .energy_cost = 0.1,  .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_coal,      .tap = true,  .touch_dig = false, .laser_wear = 1, .stops_laser = false,
              .sprite = "coal",    .fog_threshold = 200,          .cracks = true,  .hud_label = "Coal",      .save_tag = "obj_coal",       .conversion_seconds = 0},
    BlockKind{.kind = Kind::copper,     .start_hp = 10,  .has_destroy_rule = true,  .energy_cost = 0.08, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_copper,    .tap = true,  .touch_dig = false, .laser_wear = 1, .stops_laser = false,
              .sprite = "copper",  .fog_threshold = 200,          .cracks = true,  .hud_label = "Copper",    .save_tag = "obj_copper",     .conversion_seconds = 0},
    BlockKind{.kind = Kind::iron,       .start_hp = 50,  .has_destroy_rule = true,  .energy_cost = 0.15, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_iron,      .tap = true,  .touch_dig = false, .laser_wear = 1, .stops_laser = false,
              .sprite = "iron",    .fog_threshold = 250,          .cracks = true,  .hud_label = "Iron",      .save_tag = "obj_iron",       .conversion_seconds = 0},
    // Stones are credited only by TNT, which reads the counter from here.
    BlockKind{.kind = Kind::stone,      .start_hp = 0,   .has_destroy_rule = true,  .energy_cost = 0.5,  .destroy_sound = 1,    .hit_sound = 0,    .cargo = &GameState::player_cargo_stone,     .tap = false, .touch_dig = false, .laser_wear = 0, .stops_laser = false,
              .sprite = "stone",   .fog_threshold = 199,          .cracks = false, .hud_label = "Stone",     .save_tag = "obj_stone",      .conversion_seconds = 0},
    BlockKind{.kind = Kind::gold,       .start_hp = 350, .has_destroy_rule = true,  .energy_cost = 0.25, .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_gold,      .tap = true,  .touch_dig = false, .laser_wear = 2, .stops_laser = false,
              .sprite = "gold",    .fog_threshold = 250,          .cracks = true,  .hud_label = "Gold",      .save_tag = "obj_gold",       .conversion_seconds = 0},
    BlockKind{.kind = Kind::diamond,    .start_hp = 500, .has_destroy_rule = true,  .energy_cost = 0.5,  .destroy_sound = 1,    .hit_sound = 1,    .cargo = &GameState::player_cargo_diamond,   .tap = true,  .touch_dig = false, .laser_wear = 2, .stops_laser = false,
              .sprite = "diamond", .fog_threshold = 250,          .cracks = true,  .hud_label = "Diamond",   .save_tag = "obj_diamond",    .conversion_seconds = 0},
};
// clang-format on

// Each kind's row in kBlockKinds (the first that names it), or -1: the rules
// look up the row of a block every frame, a thousand blocks a frame.
inline constexpr auto kBlockRows = [] {
  std::array<int, core::kKindCount> rows{};
  rows.fill(-1);
  for (std::size_t i = kBlockKinds.size(); i-- > 0;) {
    rows[static_cast<std::size_t>(kBlockKinds[i].kind)] = static_cast<int>(i);
  }
  return rows;
}();

// The row of a terrain kind, or nullptr for a kind that is no block.
[[nodiscard]] constexpr const BlockKind* block_kind(Kind k) {
  const auto i = static_cast<std::size_t>(k);
  if (i >= kBlockRows.size() || kBlockRows[i] < 0) return nullptr;
  return &kBlockKinds[static_cast<std::size_t>(kBlockRows[i])];
}
[[nodiscard]] constexpr bool is_block(Kind k) { return block_kind(k) != nullptr; }

// The lighting radius of a lighting level: 50 × level × 0.93, as a gap.
[[nodiscard]] constexpr double lighting_radius(double level) { return 50 * level * 0.93; }

// Crack overlays for a block with `hp` left of the recorded maximum `hp_max`.
enum class Cracks { none, half, nearly };
[[nodiscard]] Cracks cracks_for(double hp, double hp_max);

// Whether the fog covers a block of a kind with this threshold, for the
// robot's y and how far apart the block and the robot are on each axis
// (engine::World::apart).
[[nodiscard]] bool fogged(double threshold, double robot_y, engine::Vec2 apart, double radius);

// ---- Rules
// The cells a tap reaches, as points beside the robot's position that a
// point query must find the block at: under, over, right, left. The cell over
// the robot counts only while the robot is close up under it.
struct TapProbe {
  double dx;
  double dy;
  double max_gap;
};
inline constexpr std::array kTapProbes = {TapProbe{0, kCell, kCell}, TapProbe{0, -kCell, kCell / 2},
                                          TapProbe{kCell, 0, kCell}, TapProbe{-kCell, 0, kCell}};
enum class TapSide { under, over, right, left };
[[nodiscard]] constexpr const TapProbe& tap_probe(TapSide side) {
  return kTapProbes[static_cast<std::size_t>(side)];
}

// Tap mining: the pointer pressed on a block of a kind that taps break.
void tap_block(engine::World& w, engine::Entity& block);
// Breaking (update): a block at or below 0 hp is destroyed, and the robot is
// credited with it (or refuelled, for coal).
void break_if_spent(engine::World& w, engine::Entity& block);

void define_block_kinds(engine::KindRegistry& registry);

}  // namespace world
