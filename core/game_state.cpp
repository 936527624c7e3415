/*
 * Sets up the game record for a new run and keeps its numbers consistent during play. A reset
 * restores the plain fields to their defaults, then fills the shop tables, whose levels are the
 * source of the maxima, cargo size and pickaxe value. Those are copies: the hold check, the add
 * functions and the clamps read them, so a changed level counts only once update_derived_values
 * has run.
 */
#include "core/game_state.h"

#include <cmath>

namespace core {

namespace {

// The rows of a new game: every upgrade owned at level 1, no special bought
// yet but one of each in hand (three calls for help).
struct RowStart {
  std::string_view name;
  double owned;
  double level;
};

constexpr std::array<RowStart, 3> kRobotRows = {{
    {"Build Upgrade", 1, 1},
    {"Energy Upgrade", 1, 1},
    {"Booster Upgrade", 1, 1},
}};
constexpr std::array<RowStart, 3> kMiningRows = {{
    {"Lighting Upgrade", 1, 1},
    {"Cargo Upgrade", 1, 1},
    {"Miner Upgrade", 1, 1},
}};
constexpr std::array<RowStart, 5> kSpecialRows = {{
    {"Energy Bar", 0, 1},
    {"First Aid Kit", 0, 1},
    {"Call for Help", 0, 3},
    {"Teleport Home", 0, 1},
    {"TNT", 0, 1},
}};

// Both arrays share N, so a start table with a missing or extra row does not compile.
template <std::size_t N>
void fill(std::array<ShopRow, N>& table, const std::array<RowStart, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    table[i] =
        ShopRow{.name = std::string(rows[i].name), .owned = rows[i].owned, .level = rows[i].level};
  }
}

// The twelve cargo counters in the order the hold is summed.
constexpr std::array kCargoCounters = {
    &GameState::player_cargo_dirt,      &GameState::player_cargo_dirt10000,
    &GameState::player_cargo_dirt20000, &GameState::player_cargo_dirt30000,
    &GameState::player_cargo_dirt40000, &GameState::player_cargo_dirt50000,
    &GameState::player_cargo_copper,    &GameState::player_cargo_iron,
    &GameState::player_cargo_coal,      &GameState::player_cargo_stone,
    &GameState::player_cargo_gold,      &GameState::player_cargo_diamond,
};

// Shared by addHealth and addEnergy: raise `value` towards `max`.
double add_up_to(double& value, double max, double amount) {
  // Kept to tell a real rise from none: 95 plus 10 with a maximum of 100 stops at 100 and gives 1,
  // while an amount of 0 below the maximum gives 0.
  const double before = value;
  if (engine::nearly(value, max)) return 1;
  value += amount;
  if (value > max) value = max;
  return value > before ? 1 : 0;
}

}  // namespace

void reset_to_new_game(GameState& s) {
  s = GameState{};
  // A default GameState has unnamed rows at level 0, from which update_derived_values would make
  // both maxima 0.
  build_shop_tables(s);
}

void build_shop_tables(GameState& s) {
  fill(s.player_shop_robot, kRobotRows);
  fill(s.player_shop_mining, kMiningRows);
  fill(s.player_shop_special, kSpecialRows);
}

double currentCargoTotal(const GameState& s) {
  double total = 0;
  for (auto counter : kCargoCounters) total += s.*counter;
  return total;
}

bool cargoHasRoom(const GameState& s) {
  // With player_cargo 1 the limit is 10: a total of 9 has room, 10 has none, and the tolerance
  // makes a total a hair under 10 count as full.
  return currentCargoTotal(s) < 10 * s.player_cargo - engine::kTolerance;
}

double addHealth(GameState& s, double amount) {
  return add_up_to(s.player_health, s.player_health_max, amount);
}

double addEnergy(GameState& s, double amount) {
  return add_up_to(s.player_energy, s.player_energy_max, amount);
}

void update_derived_values(GameState& s) {
  // A started level counts whole: 1.2 gives 200.
  s.player_health_max = 100 * std::ceil(s.build_level());
  s.player_energy_max = 100 * std::ceil(s.energy_level());
  s.player_cargo = s.cargo_level();
  s.player_pickaxe = s.miner_level();
}

void apply_clamps(GameState& s) {
  if (s.player_health > s.player_health_max) s.player_health = s.player_health_max;
  if (s.player_energy <= 0) s.player_energy = 0;
  if (s.player_energy > s.player_energy_max) s.player_energy = s.player_energy_max;
  if (s.player_money > kMoneyCap) s.player_money = kMoneyCap;
}

}  // namespace core
