#include "persistence/save.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/identity.h"
#include "core/kinds.h"
#include "persistence/save_keys.h"

namespace persistence {

namespace {

using core::Kind;

engine::Entity* earliest_of(engine::World& w, Kind kind) {
  engine::Entity* found = nullptr;
  w.for_each([&](engine::Entity& e) {
    if (found == nullptr && e.kind() == engine::KindId(kind)) found = &e;
  });
  return found;
}

// The kinds that float over the world: their boxes are there for the pointer,
// not cells, so the cell probe looks past them to what lies in the world.
constexpr Kind kInterfaceKinds[] = {
    Kind::shop_in,
    Kind::shop_robot,
    Kind::shop_mining,
    Kind::shop_special,
    Kind::shop_backout,
    Kind::shop_in_robot,
    Kind::shop_in_mining,
    Kind::shop_in_special,
    Kind::shop_specials_toolbar,
    Kind::hud_master,
    Kind::controls_master,
    Kind::controls_background,
    Kind::loading_background,
};

bool in_world(engine::KindId kind) {
  return std::find(std::begin(kInterfaceKinds), std::end(kInterfaceKinds), core::kind_of(kind)) ==
         std::end(kInterfaceKinds);
}

// The active entity other than `robot` whose box contains the point, earliest created first.
engine::Entity* other_at(engine::World& w, const engine::Entity& robot, double x, double y) {
  engine::Entity* best = nullptr;
  for (std::size_t k = 0; k < w.kinds().size(); ++k) {
    const engine::KindId kind(static_cast<std::uint16_t>(k));
    engine::Entity* e = w.at_point(x, y, kind);
    if (e == &robot) {
      // The robot's own kind: look past it for another entity of that kind.
      e = nullptr;
      w.for_each(kind, [&](engine::Entity& other) {
        if (e == nullptr && &other != &robot && other.box().contains(x, y)) e = &other;
      });
    }
    if (e != nullptr && (best == nullptr || e->serial() < best->serial())) best = e;
  }
  return best;
}

[[nodiscard]] bool is_build_level(const Slot& slot) {
  return slot.where == Slot::Where::shop && slot.table == Slot::Table::robot && slot.row == 0 &&
         slot.column == 2;
}

[[nodiscard]] bool is_position(const SaveKey& k) {
  return k.slot.where == Slot::Where::robot_x || k.slot.where == Slot::Where::robot_y;
}

[[nodiscard]] const SaveKey& key_of(Slot::Where where) {
  return *std::find_if(kSaveKeys.begin(), kSaveKeys.end(),
                       [where](const SaveKey& k) { return k.slot.where == where; });
}

void set_slot(core::GameState& s, engine::Entity* robot, const Slot& slot, double value) {
  switch (slot.where) {
    case Slot::Where::field:
      s.*slot.field = value;
      break;
    case Slot::Where::shop: {
      core::ShopRow& row = shop_row(s, slot.table, slot.row);
      (slot.column == 1 ? row.owned : row.level) = value;
      break;
    }
    case Slot::Where::robot_x:
      if (robot != nullptr) robot->set_x(value);
      break;
    case Slot::Where::robot_y:
      if (robot != nullptr) robot->set_y(value);
      break;
  }
}

std::optional<double> get_slot(const core::GameState& s, const engine::Entity* robot,
                               const Slot& slot) {
  switch (slot.where) {
    case Slot::Where::field:
      return s.*slot.field;
    case Slot::Where::shop: {
      const core::ShopRow& row = shop_row(s, slot.table, slot.row);
      return slot.column == 1 ? row.owned : row.level;
    }
    case Slot::Where::robot_x:
      if (robot != nullptr) return robot->x();
      return std::nullopt;
    case Slot::Where::robot_y:
      if (robot != nullptr) return robot->y();
      return std::nullopt;
  }
  return std::nullopt;
}

// Keeps the restore of one block from running again for that block while it
// is still going on: a cell whose restored kind changes back into a kind that
// restores (a start-area stone cleared into dirt) would otherwise read the
// same cell and change again, without end. The inner restore keeps the block.
struct RestoreGuard {
  static inline std::vector<std::pair<const engine::World*, engine::Handle>> active;
  bool entered = false;
  RestoreGuard(const engine::World& w, engine::Handle h) {
    for (const auto& [world, handle] : active) {
      if (world == &w && handle == h) return;
    }
    active.emplace_back(&w, h);
    entered = true;
  }
  ~RestoreGuard() {
    if (entered) active.pop_back();
  }
  RestoreGuard(const RestoreGuard&) = delete;
  RestoreGuard& operator=(const RestoreGuard&) = delete;
};

// The centre of the cell that a one-cell-wide box starting at v covers: the
// centres lie at 25 + 50k and the box's far edge is open, so there is one.
double covered_centre(double v) { return 25 + 50 * std::ceil((v - 25) / 50); }

// A robot saved off the grid (in mid-fall, or flying just above the ground)
// has its tag in the cell whose centre its box covered, which is not the cell
// of its position point. That cell was empty at the save, yet its block came
// back on resume and would hold the robot inside it with the shaft below
// sealed; it is cleared as the robot's own cell is.
void clear_off_grid_cell(engine::World& w, const engine::IniFile& file, engine::Entity& robot) {
  const double cx = covered_centre(robot.x());
  const double cy = covered_centre(robot.y());
  const bool on_grid =
      std::floor(robot.x() / 50) * 50 + 25 == cx && std::floor(robot.y() / 50) * 50 + 25 == cy;
  if (on_grid || !robot.box().contains(cx, cy)) return;
  if (file.read_text(kBlocks, cell_key(cx, cy), "false") != save_tag(w, robot.kind())) return;
  if (engine::Entity* e = other_at(w, robot, cx, cy)) w.destroy(*e);
}

}  // namespace

std::string cell_key(double x, double y) {
  const auto whole = [](double v) {
    // Cells lie on whole pixels; anything beyond the range of a key is no cell.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0LL;
    return std::llround(v);
  };
  std::string key = std::to_string(whole(x));
  key += ',';
  key += std::to_string(whole(y));
  return key;
}

std::string save_tag(const engine::World& w, engine::KindId kind) {
  const std::string_view name = w.kinds().name(kind);
  if (kind == engine::KindId(Kind::dummy_dirt)) return std::string(name);
  std::string tag = "obj_";
  tag += name;
  return tag;
}

bool save_exists(engine::World& w) { return w.storage().exists(core::kSaveFile); }

bool robot_position_readable(double x, double y) {
  return x >= kRobotLeftmost && x <= kRobotRightmost && y >= kRobotHighest && y < kRobotBelowLowest;
}

bool readable(const SaveKey& key, double value) {
  if (!std::isfinite(value)) return false;
  if (std::find(kBoundedKeys.begin(), kBoundedKeys.end(), key.key) != kBoundedKeys.end() &&
      !(std::fabs(value) <= kMostMagnitude)) {
    return false;
  }
  // The health cap is 100 times the build level rounded up, so a level of 0
  // or below (never written by the game) would cap the health at 0 and the
  // robot would die in its first frame, deleting the save.
  if (is_build_level(key.slot) && !(value > 0)) return false;
  return true;
}

void loadGame(engine::World& w, engine::Entity& robot) {
  core::GameState& s = core::state(w);
  if (!save_exists(w)) {
    for (const SaveKey& k : kSaveKeys) {
      if (k.no_file) set_slot(s, &robot, k.slot, *k.no_file);
    }
    return;
  }
  engine::IniFile file = w.storage().open(core::kSaveFile);
  const auto read = [&file](const SaveKey& k) {
    const double value = file.read_real(k.section, k.key, k.def);
    return readable(k, value) ? value : k.def;
  };
  // The robot never leaves the world, so a position outside it was not
  // written by the game: the robot starts at the start point rather than in
  // the void (or under the last row, falling for ever).
  const bool position_read = robot_position_readable(read(key_of(Slot::Where::robot_x)),
                                                     read(key_of(Slot::Where::robot_y)));
  for (const SaveKey& k : kSaveKeys) {
    set_slot(s, &robot, k.slot, is_position(k) && !position_read ? k.def : read(k));
    if (k.slot.where != Slot::Where::robot_y) continue;
    // The robot's cell was saved under the robot's own tag, so the block
    // there came back; clear it (and one more entity) so that the robot does
    // not start inside a block. From the first ground row on, y 200 included.
    if (robot.y() > 200 - engine::kTolerance) {
      for (int i = 0; i < 2; ++i) {
        engine::Entity* e = other_at(w, robot, robot.x(), robot.y());
        if (e == nullptr) break;
        w.destroy(*e);
      }
    }
    clear_off_grid_cell(w, file, robot);
  }
  (void)file.close();
}

bool saveGame(engine::World& w) {
  const core::GameState& s = core::state(w);
  engine::Entity* robot = earliest_of(w, Kind::player);
  engine::IniFile file = w.storage().open(core::kSaveFile);
  // The keys the game does not write (a line added by hand, a key of a later
  // version) stay as they are.

  // Nothing is written that the reader would refuse (an energy level of 1e308
  // would write an infinite maximum): such a value is written as the default
  // the reader would give it.
  const bool position_written = robot == nullptr || robot_position_readable(robot->x(), robot->y());
  const auto write_rows = [&](bool settings) {
    for (const SaveKey& k : kSaveKeys) {
      if ((k.section == kSettings) != settings) continue;
      std::optional<double> v = get_slot(s, robot, k.slot);
      if (k.slot.field == &core::GameState::game_time) {
        // The clock is the sky's frame; game_time is only where it started.
        engine::Entity* sky = earliest_of(w, Kind::top_day);
        v = sky != nullptr ? sky->frame : s.game_time;
      }
      if (!v) continue;
      const bool ok = readable(k, *v) && (position_written || !is_position(k));
      file.write_real(k.section, k.key, ok ? *v : k.def);
    }
  };
  write_rows(false);

  // Every cell is probed: far cells are frozen by the activation window and
  // the pause's loading cover lies over the view, so wake all and lift it first.
  w.activate_all();
  w.destroy_all(Kind::loading_background);
  for (int y = kFirstRowY; y <= kLastRowY; y += kCell) {
    for (int x = kFirstColumnX; x <= kLastColumnX; x += kCell) {
      engine::Entity* e = w.at_point_if(x, y, in_world);
      file.write_text(kBlocks, cell_key(x, y), e != nullptr ? save_tag(w, e->kind()) : "none");
    }
  }

  write_rows(true);
  return file.close();
}

bool save_again(engine::World& w) { return w.storage().write_back(core::kSaveFile); }

const engine::WriteFailure* save_failure(engine::World& w) {
  return w.storage().unsaved(core::kSaveFile);
}

void resetGame(engine::World& w) {
  engine::IniStore& storage = w.storage();
  if (storage.exists(core::kSaveFile)) (void)storage.remove(core::kSaveFile);
  if (storage.exists(core::kAchievementsFile)) (void)storage.remove(core::kAchievementsFile);
}

Restored restore_cell(engine::World& w, engine::Entity& block) {
  const RestoreGuard guard(w, block.handle());
  if (!guard.entered || !save_exists(w)) return Restored::kept;

  std::string text;
  {
    engine::IniFile file = w.storage().open(core::kSaveFile);
    text = file.read_text(kBlocks, cell_key(block.x() + 25, block.y() + 25), "false");
  }
  if (text == "none") {
    w.destroy(block);
    return Restored::removed;
  }
  const std::optional<Kind> kind = restorable_kind(text);
  if (!kind) return Restored::kept;  // "false", "obj_bedrock", "obj_player", junk...
  if (engine::KindId(*kind) == block.kind()) {
    // Its own tag: the block stays as it is (a plain dirt is swapped into dirt, a no-op).
    if (*kind == Kind::dirt) w.change_kind(block, Kind::dirt, false);
    return Restored::kept;
  }
  w.change_kind(block, *kind, true);
  return Restored::changed;
}

}  // namespace persistence
