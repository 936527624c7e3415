// The one record of the game: the robot's persisted values, the three shop
// tables and the run-time flags through which entities and scenes talk. It
// lives for the whole run of the program, across scene changes; rules reach it
// through the world (core::state(world)).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/kinds.h"
#include "engine/world.h"

namespace core {

// A row of a shop table: display name, purchased flag, level (or quantity).
struct ShopRow {
  std::string name;
  double owned = 0;
  double level = 0;
};

struct GameState {
  // ---- Persisted player values
  double player_health = 100;
  double player_health_max = 100;
  double player_energy = 100;
  double player_energy_max = 100;
  double player_cargo_dirt = 0;
  double player_cargo_dirt10000 = 0;
  double player_cargo_dirt20000 = 0;
  double player_cargo_dirt30000 = 0;
  double player_cargo_dirt40000 = 0;
  double player_cargo_dirt50000 = 0;
  double player_cargo_copper = 0;
  double player_cargo_iron = 0;
  double player_cargo_coal = 0;
  double player_cargo_stone = 0;
  double player_cargo_gold = 0;
  double player_cargo_diamond = 0;
  double player_cargo = 1;    // copy of the cargo level
  double player_pickaxe = 1;  // copy of the miner level
  double player_home = 1;
  double player_money = 150;
  double game_time = 0;
  double musicVolume = 1;
  double soundVolume = 1;
  double player_fog = 1;
  double player_speed = 1;
  double player_speed_max = 5;
  double player_pickaxe_max = 5;

  // ---- Shop tables
  std::array<ShopRow, 3> player_shop_robot;   // build, energy, booster
  std::array<ShopRow, 3> player_shop_mining;  // lighting, cargo, miner
  std::array<ShopRow, 5>
      player_shop_special;  // energy bar, first aid, call for help, teleport, TNT

  // ---- Run-time flags (not saved)
  double lastShopView = 0;
  double maxedOut = 0;
  double index = 0;
  double shopX = 0;
  double shopY = 0;
  std::optional<Kind> newDestroyedType;
  std::optional<std::string> newSpecialUsed;
  double day = 1;
  double hoverMax = 0;
  double standHeight = 0;
  double lastDirection = -1;
  double pausedRoom = 0;
  double cloud_direction = 0;
  double cloud_speed = 0;
  double k_menu = 0, k_quit = 0, k_up = 0, k_right = 0, k_down = 0, k_left = 0, k_dash = 0,
         k_shoot = 0, k_jump = 0, k_special = 0;

  // ---- Named levels (column 2 of the upgrade tables)
  [[nodiscard]] double build_level() const { return player_shop_robot[0].level; }
  [[nodiscard]] double energy_level() const { return player_shop_robot[1].level; }
  [[nodiscard]] double booster_level() const { return player_shop_robot[2].level; }
  [[nodiscard]] double lighting_level() const { return player_shop_mining[0].level; }
  [[nodiscard]] double cargo_level() const { return player_shop_mining[1].level; }
  [[nodiscard]] double miner_level() const { return player_shop_mining[2].level; }
  // 50 × lighting level × 0.93 px, measured as a gap between boxes.
  [[nodiscard]] double lighting_radius() const { return 50 * lighting_level() * 0.93; }
};

// The number fields of the record by their code names, for the save file's
// neighbours and the scenario console.
struct NumberField {
  std::string_view name;
  double GameState::*member;
};
// clang-format off
inline constexpr std::array kNumberFields = {
#define ROCKBORE_FIELD(n) NumberField{#n, &GameState::n}
    ROCKBORE_FIELD(player_health), ROCKBORE_FIELD(player_health_max),
    ROCKBORE_FIELD(player_energy), ROCKBORE_FIELD(player_energy_max),
    ROCKBORE_FIELD(player_cargo_dirt), ROCKBORE_FIELD(player_cargo_dirt10000),
    ROCKBORE_FIELD(player_cargo_dirt20000), ROCKBORE_FIELD(player_cargo_dirt30000),
    ROCKBORE_FIELD(player_cargo_dirt40000), ROCKBORE_FIELD(player_cargo_dirt50000),
    ROCKBORE_FIELD(player_cargo_copper), ROCKBORE_FIELD(player_cargo_iron),
    ROCKBORE_FIELD(player_cargo_coal), ROCKBORE_FIELD(player_cargo_stone),
    ROCKBORE_FIELD(player_cargo_gold), ROCKBORE_FIELD(player_cargo_diamond),
    ROCKBORE_FIELD(player_cargo), ROCKBORE_FIELD(player_pickaxe), ROCKBORE_FIELD(player_home),
    ROCKBORE_FIELD(player_money), ROCKBORE_FIELD(game_time), ROCKBORE_FIELD(musicVolume),
    ROCKBORE_FIELD(soundVolume), ROCKBORE_FIELD(player_fog), ROCKBORE_FIELD(player_speed),
    ROCKBORE_FIELD(player_speed_max), ROCKBORE_FIELD(player_pickaxe_max),
    ROCKBORE_FIELD(lastShopView), ROCKBORE_FIELD(maxedOut), ROCKBORE_FIELD(index),
    ROCKBORE_FIELD(shopX), ROCKBORE_FIELD(shopY), ROCKBORE_FIELD(day), ROCKBORE_FIELD(hoverMax),
    ROCKBORE_FIELD(standHeight), ROCKBORE_FIELD(lastDirection), ROCKBORE_FIELD(pausedRoom),
    ROCKBORE_FIELD(cloud_direction), ROCKBORE_FIELD(cloud_speed), ROCKBORE_FIELD(k_menu),
    ROCKBORE_FIELD(k_quit), ROCKBORE_FIELD(k_up), ROCKBORE_FIELD(k_right),
    ROCKBORE_FIELD(k_down), ROCKBORE_FIELD(k_left), ROCKBORE_FIELD(k_dash),
    ROCKBORE_FIELD(k_shoot), ROCKBORE_FIELD(k_jump), ROCKBORE_FIELD(k_special),
#undef ROCKBORE_FIELD
};
// clang-format on

// The record the world's rules act on (set by the program with World::set_user).
// Inline: rules ask for it thousands of times a frame.
[[nodiscard]] inline GameState& state(engine::World& w) {
  return *static_cast<GameState*>(w.user());
}

// Sets every persisted value, shop table and flag to what a new program run holds.
void reset_to_new_game(GameState& s);
// Builds the three shop tables anew with their row names (levels as a new game).
void build_shop_tables(GameState& s);

// The sum of the twelve cargo counters.
[[nodiscard]] double currentCargoTotal(const GameState& s);
// Whether the hold takes one more item: currentCargoTotal < 10 × player_cargo.
[[nodiscard]] bool cargoHasRoom(const GameState& s);
// Adds to health (or energy) up to the maximum; 1 if the value rose or was
// already at the maximum, else 0.
double addHealth(GameState& s, double amount);
double addEnergy(GameState& s, double amount);

// The values the robot's update derives from the shop tables every frame:
// the two maxima (100 per started level), the cargo and pickaxe copies.
void update_derived_values(GameState& s);
// The once-per-frame clamps: health to its maximum, energy to 0 and its
// maximum, money to 99999. Health has no lower clamp (0 is death).
void apply_clamps(GameState& s);
inline constexpr double kMoneyCap = 99999;

}  // namespace core
