// The keys of the save file and what each holds, as one table: loadGame reads
// them in this order (clearing the robot's cell right after its y) and
// saveGame writes them in this order, the "Blocks" section between "Shop" and
// "Settings".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/kinds.h"
#include "engine/world.h"
#include "player/robot.h"

namespace persistence {

// Where a key's number goes: a field of the state record, a shop table cell
// (column 1 the owned flag, column 2 the level or quantity) or the robot's position.
struct Slot {
  // Decides which of the other members count: field reads only the member pointer, shop only
  // table, row and column, and the two robot values none of them. set_slot and get_slot in
  // save.cpp both switch on it, so a new value needs a case in each.
  enum class Where { field, shop, robot_x, robot_y };
  // Looked at only for shop slots; shop_row turns it into one of the three tables of the state
  // record.
  enum class Table { robot, mining, special };
  Where where = Where::field;
  // Stays null for shop and robot slots. saveGame compares it with game_time on every row of the
  // table, and a null never matches, so those slots go on to get_slot.
  double core::GameState::*field = nullptr;
  Table table = Table::robot;
  // Counted from 0, so row 4 is the fifth entry of its table.
  int row = 0;
  // Only 1 is tested for: it picks the owned flag, and every other number lands on the level. Thus
  // shop(T::special, 4, 2) reads and writes the level of row 4 of the special table.
  int column = 0;
};

// The empty braces give the table its zero value, robot, which nothing looks at while where is
// field.
[[nodiscard]] constexpr Slot field(double core::GameState::*member) {
  return {.where = Slot::Where::field, .field = member, .table = {}, .row = 0, .column = 0};
}
// The slot made by shop(T::robot, 0, 2) is the one is_build_level picks out by these same numbers,
// so moving the build level to another row or column means changing that test too.
[[nodiscard]] constexpr Slot shop(Slot::Table table, int row, int column) {
  return {
      .where = Slot::Where::shop, .field = nullptr, .table = table, .row = row, .column = column};
}
// A loaded value must lie between 0 and the scene's width, or the row's default replaces it. With
// no robot in the world get_slot returns nothing and saveGame leaves the key out.
inline constexpr Slot kRobotX{.where = Slot::Where::robot_x};
// Its row must come after the one for kRobotX: as soon as y is set, loadGame destroys what lies at
// the robot's position, and with x still unread it would clear a cell in the wrong column.
inline constexpr Slot kRobotY{.where = Slot::Where::robot_y};

// One row of the table. Loading without a file uses no_file, loading with one uses def, and the
// two may differ: a new game starts with 150 money, while a save that lacks the key gives 0.
struct SaveKey {
  // Also sets the time of writing: saveGame goes through the table twice, first for every section
  // but kSettings, then, after the cells, for kSettings alone.
  std::string_view section;
  // The spelling is part of the file format. After a rename, the value in an existing save is no
  // longer found and def is loaded instead.
  std::string_view key;
  Slot slot;
  // Also stands in for a number that loadGame rejects: a robot position outside the scene, or a
  // build level that is not above 0.
  double def;                     // the file exists but the key is missing (or no number)
  // Tested for presence, not for its value, so a 0 here is still written to the state, as for the
  // cargo counts.
  std::optional<double> no_file;  // there is no file; none: left as it is
};

inline constexpr std::string_view kPlayer = "Player1";
inline constexpr std::string_view kGame = "Game";
inline constexpr std::string_view kShop = "Shop";
// No row of kSaveKeys uses this section: saveGame fills it cell by cell, and restore_cell and
// clear_off_grid_cell read single keys from it.
inline constexpr std::string_view kBlocks = "Blocks";
inline constexpr std::string_view kSettings = "Settings";

using G = core::GameState;
using T = Slot::Table;

// clang-format off
inline constexpr std::array kSaveKeys = {
  //      section    key                                 holds                                   default no file
  SaveKey{kPlayer,   "player_health",                    field(&G::player_health),                100,   100},
  SaveKey{kPlayer,   "player_health_max",                field(&G::player_health_max),            100,   100},
  SaveKey{kPlayer,   "player_energy",                    field(&G::player_energy),                100,   100},
  SaveKey{kPlayer,   "player_energy_max",                field(&G::player_energy_max),            100,   100},
  SaveKey{kPlayer,   "player_cargo_dirt",                field(&G::player_cargo_dirt),              0,     0},
  SaveKey{kPlayer,   "player_cargo_dirt10000",           field(&G::player_cargo_dirt10000),         0,     0},
  SaveKey{kPlayer,   "player_cargo_dirt20000",           field(&G::player_cargo_dirt20000),         0,     0},
  SaveKey{kPlayer,   "player_cargo_dirt30000",           field(&G::player_cargo_dirt30000),         0,     0},
  SaveKey{kPlayer,   "player_cargo_dirt40000",           field(&G::player_cargo_dirt40000),         0,     0},
  SaveKey{kPlayer,   "player_cargo_dirt50000",           field(&G::player_cargo_dirt50000),         0,     0},
  SaveKey{kPlayer,   "player_cargo_copper",              field(&G::player_cargo_copper),            0,     0},
  SaveKey{kPlayer,   "player_cargo_iron",                field(&G::player_cargo_iron),              0,     0},
  SaveKey{kPlayer,   "player_cargo_coal",                field(&G::player_cargo_coal),              0,     0},
  SaveKey{kPlayer,   "player_cargo_stone",               field(&G::player_cargo_stone),             0,     0},
  SaveKey{kPlayer,   "player_cargo_gold",                field(&G::player_cargo_gold),              0,     0},
  SaveKey{kPlayer,   "player_cargo_diamond",             field(&G::player_cargo_diamond),           0,     0},
  SaveKey{kPlayer,   "player_cargo",                     field(&G::player_cargo),                   1,     1},
  SaveKey{kPlayer,   "player_pickaxe",                   field(&G::player_pickaxe),                 1,     1},
  SaveKey{kPlayer,   "player_pickaxe_max",               field(&G::player_pickaxe_max),             5,     5},
  SaveKey{kPlayer,   "player_speed",                     field(&G::player_speed),                   1,     1},
  SaveKey{kPlayer,   "player_speed_max",                 field(&G::player_speed_max),               5,     5},
  SaveKey{kPlayer,   "player_home",                      field(&G::player_home),                    1,     1},
  SaveKey{kPlayer,   "player_fog",                       field(&G::player_fog),                     1,     1},
  SaveKey{kPlayer,   "player_money",                     field(&G::player_money),                   0,   150},
  SaveKey{kPlayer,   "player_lastPositionX",             kRobotX,                                 950, std::nullopt},
  SaveKey{kPlayer,   "player_lastPositionY",             kRobotY,                                 150, std::nullopt},
  SaveKey{kGame,     "game_time",                        field(&G::game_time),                      0,     0},
  SaveKey{kShop,     "shop_robot_build",                 shop(T::robot, 0, 1),                      1,     1},
  SaveKey{kShop,     "shop_robot_build_level",           shop(T::robot, 0, 2),                      1,     1},
  SaveKey{kShop,     "shop_robot_energy",                shop(T::robot, 1, 1),                      1,     1},
  SaveKey{kShop,     "shop_robot_energy_level",          shop(T::robot, 1, 2),                      1,     1},
  SaveKey{kShop,     "shop_robot_booster",               shop(T::robot, 2, 1),                      1,     1},
  SaveKey{kShop,     "shop_robot_booster_level",         shop(T::robot, 2, 2),                      1,     1},
  SaveKey{kShop,     "shop_mining_lighting",             shop(T::mining, 0, 1),                     1,     1},
  SaveKey{kShop,     "shop_mining_lighting_level",       shop(T::mining, 0, 2),                     1,     1},
  SaveKey{kShop,     "shop_mining_cargo",                shop(T::mining, 1, 1),                     1,     1},
  SaveKey{kShop,     "shop_mining_cargo_level",          shop(T::mining, 1, 2),                     1,     1},
  SaveKey{kShop,     "shop_mining_miner",                shop(T::mining, 2, 1),                     1,     1},
  SaveKey{kShop,     "shop_mining_miner_level",          shop(T::mining, 2, 2),                     1,     1},
  SaveKey{kShop,     "shop_special_energybar",           shop(T::special, 0, 1),                    0,     0},
  SaveKey{kShop,     "shop_special_energybar_qty",       shop(T::special, 0, 2),                    1,     1},
  SaveKey{kShop,     "shop_special_firstaidkit",         shop(T::special, 1, 1),                    0,     0},
  SaveKey{kShop,     "shop_special_firstaidkit_qty",     shop(T::special, 1, 2),                    1,     1},
  SaveKey{kShop,     "shop_special_callforhelp",         shop(T::special, 2, 1),                    0,     0},
  SaveKey{kShop,     "shop_special_callhelp_qty",        shop(T::special, 2, 2),                    1,     3},
  SaveKey{kShop,     "shop_special_teleporthome",        shop(T::special, 3, 1),                    0,     0},
  SaveKey{kShop,     "shop_special_teleporthome_qty",    shop(T::special, 3, 2),                    1,     1},
  SaveKey{kShop,     "shop_special_tnt",                 shop(T::special, 4, 1),                    0,     0},
  SaveKey{kShop,     "shop_special_tnt_qty",             shop(T::special, 4, 2),                    0,     1},
  SaveKey{kSettings, "musicVolume",                      field(&G::musicVolume),                  0.5, std::nullopt},
  SaveKey{kSettings, "soundVolume",                      field(&G::soundVolume),                  0.5, std::nullopt},
};
// clang-format on

// The keys whose value feeds a value the rules derive from it, and that would
// overflow to an infinite one (and then to NaN) beyond kMostMagnitude: a value
// beyond it reads as unreadable (its default), and is never written.
inline constexpr double kMostMagnitude = 1e300;
inline constexpr auto kBoundedKeys = std::to_array<std::string_view>(
    {// The sale pays count x price for each, summed with the rest of the hold.
     "player_cargo_dirt", "player_cargo_dirt10000", "player_cargo_dirt20000",
     "player_cargo_dirt30000", "player_cargo_dirt40000", "player_cargo_dirt50000",
     "player_cargo_copper", "player_cargo_iron", "player_cargo_coal", "player_cargo_stone",
     "player_cargo_gold", "player_cargo_diamond",
     // A sale is added to the money; a first aid kit and an energy bar add the maximum.
     "player_money", "player_health", "player_energy",
     // The maxima are 100 x ceil(level); the damage terms scale with the build level.
     "shop_robot_build_level", "shop_robot_energy_level",
     // The hold takes 10 x the cargo level and a special 20 x; the lighting
     // radius is 46.5 x the lighting level.
     "shop_mining_cargo_level", "shop_mining_lighting_level"});

// Where the game can have saved the robot: on the 23 playable columns, from
// the flight's ceiling down to the last saved row. Anything else was not
// written by the game, and the robot starts at the start point instead.
inline constexpr double kRobotLeftmost = 50;
inline constexpr double kRobotRightmost = 1150;
inline constexpr double kRobotHighest = player::kFlightCeiling;
inline constexpr double kRobotBelowLowest = 15000;  // y must stay above this

// Whether the reader takes `value` for the key (else the key's default):
// a finite number, within kMostMagnitude for a bounded key, and for the
// robot's position within its range (a position outside it takes the start
// point for both x and y).
[[nodiscard]] bool readable(const SaveKey& key, double value);
[[nodiscard]] bool robot_position_readable(double x, double y);

// The "Blocks" section: one key per cell centre of the 23 playable columns,
// rows 225 to 14975.
inline constexpr int kCell = 50;
// Cell centres lie at 25 + 50k, so this is k = 1, and the column centred on 25 is not saved. A
// block at (50, 200) looks itself up 25 px further on each axis, under "75,225".
inline constexpr int kFirstColumnX = 75;
// Included in the saving loop, as is the last row: (1175 - 75) / 50 + 1 gives the 23 columns.
inline constexpr int kLastColumnX = 1175;
// The centre of the row whose top edge is y 200, the height from which loadGame starts clearing
// the robot's cell.
inline constexpr int kFirstRowY = 225;
inline constexpr int kLastRowY = 14975;
// Each + 1 counts the far end as well: 23 columns times 296 rows make 6808 keys. The division is
// exact only while both spans are multiples of kCell.
inline constexpr int kBlockKeys =
    ((kLastColumnX - kFirstColumnX) / kCell + 1) * ((kLastRowY - kFirstRowY) / kCell + 1);

// What a restored cell can become: the tags of the kinds a block may change into.
struct RestoreTag {
  // Must equal what save_tag builds for the kind, since saveGame writes that text and
  // restorable_kind compares against this one.
  std::string_view tag;
  core::Kind kind;
};
// clang-format off
inline constexpr std::array kRestoreTags = {
  RestoreTag{"obj_dirt",      core::Kind::dirt},
  RestoreTag{"obj_dirt10000", core::Kind::dirt10000},
  RestoreTag{"obj_dirt20000", core::Kind::dirt20000},
  RestoreTag{"obj_dirt30000", core::Kind::dirt30000},
  RestoreTag{"obj_dirt40000", core::Kind::dirt40000},
  RestoreTag{"obj_dirt50000", core::Kind::dirt50000},
  RestoreTag{"obj_copper",    core::Kind::copper},
  RestoreTag{"obj_coal",      core::Kind::coal},
  RestoreTag{"obj_iron",      core::Kind::iron},
  RestoreTag{"obj_stone",     core::Kind::stone},
  RestoreTag{"obj_gold",      core::Kind::gold},
  RestoreTag{"obj_diamond",   core::Kind::diamond},
};
// clang-format on

[[nodiscard]] constexpr std::optional<core::Kind> restorable_kind(std::string_view text) {
  // The whole text has to match, so "obj_dirt10000" is not taken for "obj_dirt".
  for (const RestoreTag& t : kRestoreTags) {
    if (t.tag == text) return t.kind;
  }
  // An unknown tag is no error: restore_cell then keeps the block as it was created. This covers
  // "false", the text it gets when the cell has no key.
  return std::nullopt;
}

// The row of a shop table, for a const or a changeable record.
template <class State>
[[nodiscard]] auto& shop_row(State& s, Slot::Table table, int row) {
  // A negative row would wrap to a huge index here, so rows must start at 0.
  const auto r = static_cast<std::size_t>(row);
  // The returned reference points into the record itself, so set_slot changes the state through
  // it, while get_slot passes a const record and gets a const row.
  switch (table) {
    case Slot::Table::robot:
      return s.player_shop_robot.at(r);
    case Slot::Table::mining:
      return s.player_shop_mining.at(r);
    // Leaves the switch for the return below it, so that every path through the function returns a
    // row.
    case Slot::Table::special:
      break;
  }
  return s.player_shop_special.at(r);
}

// The key of the cell whose centre is (x, y): "75,225".
[[nodiscard]] std::string cell_key(double x, double y);
// The text that names a kind in the save file: "obj_" and the kind's name.
[[nodiscard]] std::string save_tag(const engine::World& w, engine::KindId kind);

}  // namespace persistence
