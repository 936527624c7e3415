#include "world/ore.h"

#include <optional>
#include <utility>

// The save sits below the terrain: it knows the state record and the kinds,
// not the blocks' rules, so a block made at the scene's start asks it for its
// saved cell.
#include "persistence/save.h"
#include "world/blocks.h"

namespace world {

namespace {

using engine::Entity;
using engine::World;

// Two creation-time flags. Rules run on one thread and these are only set
// around one nested kind change, so plain flags serve.
//
// While a block restores its cell from the save, the blocks that the restore
// itself turns it into (a dirt that becomes a deeper dirt, a deeper dirt that
// becomes another) must not read the cell again: a cell naming the kind that
// reads it would otherwise restore itself without end.
bool g_restoring = false;
// While a start-area stone turns itself into dirt. With a save file that dirt
// stays dirt: restoring it would read the stone back, clear it again and loop.
bool g_clearing = false;

// Whether the save exists, known for the length of a terrain build.
std::optional<bool> g_save_known;

[[nodiscard]] bool save_exists(World& w) {
  return g_save_known ? *g_save_known : persistence::save_exists(w);
}

class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
  ~FlagScope() { flag_ = before_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool before_;
};

void restore(World& w, Entity& block) {
  FlagScope scope(g_restoring);
  (void)persistence::restore_cell(w, block);
}

// A fresh world: each plain dirt's draw comes from a stream of its own.
void fresh_draw(World& w, Entity& block) {
  engine::Random& random = w.random();
  for (int i = 0; i < kFreshReseeds; ++i) random.reseed();
  if (auto ore = ore_for(Kind::dirt, random.range(0, kDrawMax))) {
    w.change_kind(block, *ore, true);
  }
}

[[nodiscard]] bool still(const Entity& block, Kind kind) {
  return block.alive() && core::kind_of(block.kind()) == kind;
}

}  // namespace

TerrainBuild::TerrainBuild(World& w) { g_save_known = persistence::save_exists(w); }
TerrainBuild::~TerrainBuild() { g_save_known.reset(); }

void create_dirt(World& w, Entity& block) {
  block.hp = block_kind(Kind::dirt)->start_hp;
  const bool cleared = std::exchange(g_clearing, false);
  if (save_exists(w)) {
    if (!cleared && !g_restoring) restore(w, block);
  } else {
    fresh_draw(w, block);
  }
  // An ore made here records its own starting hit points.
  if (block.alive()) block.hp_max = block.hp;
}

void create_deeper_dirt(World& w, Entity& block) {
  const Kind kind = core::kind_of(block.kind());
  const BlockKind& row = *block_kind(kind);
  block.hp = row.start_hp;
  block.hp_max = row.start_hp;
  // A deeper dirt in a saved cell comes back as the save has it, like plain
  // dirt does; a dug cell stays dug.
  if (!g_restoring && in_saved_range(block.x(), block.y()) && save_exists(w)) {
    restore(w, block);
    if (!block.alive()) return;
    if (!still(block, kind)) {
      block.hp_max = block.hp;
      return;
    }
  }
  block.timers[0] = w.speed() * row.conversion_seconds;
}

void deeper_dirt_timer(World& w, Entity& block, int timer) {
  if (timer != 0) return;
  // No reseeding here: the conversions of a world follow one stream. The ore
  // keeps this block's recorded maximum.
  if (auto ore = ore_for(core::kind_of(block.kind()), w.random().range(0, kDrawMax))) {
    w.change_kind(block, *ore, true);
  }
}

void create_stone(World& w, Entity& block) {
  stone_timer(block) = 0;
  hasFallen(block) = 0;
  for (const auto& p : kStartArea) {
    if (!still(block, Kind::stone)) return;
    if (w.at_point(p.x, p.y, Kind::stone) != &block) continue;
    FlagScope scope(g_clearing);
    w.change_kind(block, Kind::dirt, true);
  }
}

}  // namespace world
