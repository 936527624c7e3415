#include "world/blocks.h"

#include <cmath>

#include "assets/catalog.h"
#include "core/sound.h"
#include "engine/portable_math.h"
#include "world/ore.h"
#include "world/stone.h"

namespace world {

namespace {

using engine::Entity;
using engine::World;

constexpr int kHalfSprite = assets::sprite_index("half");
constexpr int kNearlySprite = assets::sprite_index("nearly");
constexpr int kFogSprite = assets::sprite_index("fog_block");
constexpr int kCoalSprite = assets::sprite_index("coal");
constexpr int kStoneSprite = assets::sprite_index("stone");
static_assert(kHalfSprite >= 0 && kNearlySprite >= 0 && kFogSprite >= 0);

// Each row's sprite by index, found at compile time rather than by name for
// every block drawn.
constexpr auto kRowSprites = [] {
  std::array<int, kBlockKinds.size()> sprites{};
  for (std::size_t i = 0; i < kBlockKinds.size(); ++i) {
    sprites[i] = assets::sprite_index(kBlockKinds[i].sprite);
  }
  return sprites;
}();

// The two surface coal cells show through the fog from the start, so that the
// first refuel is in sight.
constexpr std::array<engine::Vec2, 3> kSurfaceCoalPoints = {{{675, 175}, {550, 175}, {575, 175}}};
// The top of the border columns shows through the fog while the robot is on
// the surface, framing the shaft.
constexpr std::array<engine::Vec2, 6> kBorderStonePoints = {
    {{0, 100}, {1200, 100}, {0, 150}, {1200, 150}, {0, 200}, {1200, 200}}};
constexpr double kBorderShowsAboveY = 175;

[[nodiscard]] const BlockKind& row_of(const Entity& block) {
  return *block_kind(core::kind_of(block.kind()));
}

[[nodiscard]] Entity* robot_of(World& w) { return w.first(Kind::player); }

// Whether `block` is what a point query of its kind finds at one of the points.
template <std::size_t N>
[[nodiscard]] bool found_at_any(World& w, Entity& block, Kind kind,
                                const std::array<engine::Vec2, N>& points) {
  const engine::Rect box = block.box();
  for (const auto& p : points) {
    if (box.contains(p.x, p.y) && w.at_point(p.x, p.y, kind) == &block) return true;
  }
  return false;
}

// ---- Rules

// Touch-dig: Down and M pressed together while the robot overlaps the block.
void touch_dig(World& w, Entity& block, Entity&) {
  const auto& in = w.input();
  if (in.pressed(engine::key::down) && in.pressed(engine::key::letter('M'))) {
    block.hp -= core::state(w).player_pickaxe;
  }
}

// Laser wear: every frame of contact with a bolt.
void laser_wear(World& w, Entity& block, Entity&) {
  block.hp -= row_of(block).laser_wear * core::state(w).player_pickaxe;
}

void destroy_block(World& w, Entity& block) {
  const BlockKind& row = row_of(block);
  core::play_effect(w, "player_mines_and_destroys_block", row.destroy_sound);
  auto& s = core::state(w);
  s.newDestroyedType = row.kind;
  s.player_energy -= row.energy_cost;
}

void draw_block(World& w, Entity& block) {
  const BlockKind& row = row_of(block);
  auto& paint = w.paint();
  const double x = block.x();
  const double y = block.y();
  const int base = kRowSprites[static_cast<std::size_t>(&row - kBlockKinds.data())];
  paint.sprite(base, block.frame, x, y);

  if (row.cracks) {
    const Cracks c = cracks_for(block.hp, block.hp_max);
    if (c != Cracks::none) paint.sprite(kHalfSprite, 0, x, y);
    if (c == Cracks::nearly) {
      // Drawing the base again hides `half`, so only `nearly` shows; the
      // entry dirt keeps both.
      if (row.kind != Kind::dirt_entry) paint.sprite(base, block.frame, x, y);
      paint.sprite(kNearlySprite, 0, x, y);
    }
  }

  if (row.fog_threshold == kNeverFogged) return;
  Entity* robot = robot_of(w);
  if (robot == nullptr) return;
  const auto& s = core::state(w);
  if (fogged(row.fog_threshold, robot->y(), World::apart(block, *robot), s.lighting_radius())) {
    paint.sprite(kFogSprite, 0, x, y);
  }
  if (row.kind == Kind::coal && found_at_any(w, block, Kind::coal, kSurfaceCoalPoints)) {
    paint.sprite(kCoalSprite, 0, x, y);
  }
  if (row.kind == Kind::stone && robot->y() < kBorderShowsAboveY &&
      found_at_any(w, block, Kind::stone, kBorderStonePoints)) {
    paint.sprite(kStoneSprite, 0, x, y);
  }
}

// An ore sets its hit points and leaves the recorded maximum alone, so one made
// from a deeper dirt keeps that dirt's. A block created as an ore (the surface
// coal the scene places) has none recorded yet and records its own.
void create_with_hp(World&, Entity& block) {
  block.hp = row_of(block).start_hp;
  if (block.hp_max == 0) block.hp_max = block.hp;
}

void create_dirt_entry(World&, Entity& block) {
  block.hp = row_of(block).start_hp;
  block.hp_max = block.hp;
}

// The kind nothing creates: now and then, near the top, it turns into top dirt.
void create_dummy_dirt(World& w, Entity& block) {
  if (w.random().real(15) < 1 && block.y() < 300) w.change_kind(block, Kind::topdirt, false);
}

// Which rules each terrain kind runs.
constexpr engine::Collision kDirtCollisions[] = {
    {.other = Kind::player, .rule = touch_dig},
    {.other = Kind::player_laser, .rule = laser_wear},
};
constexpr engine::Collision kOreCollisions[] = {
    {.other = Kind::player_laser, .rule = laser_wear},
};

constexpr int kTerrainLayer = 0;

engine::Rule creation_rule(Kind k) {
  switch (k) {
    case Kind::dirt_entry:
      return create_dirt_entry;
    case Kind::dirt:
      return create_dirt;
    case Kind::dirt10000:
    case Kind::dirt20000:
    case Kind::dirt30000:
    case Kind::dirt40000:
    case Kind::dirt50000:
      return create_deeper_dirt;
    case Kind::stone:
      return create_stone;
    case Kind::coal:
    case Kind::copper:
    case Kind::iron:
    case Kind::gold:
    case Kind::diamond:
      return create_with_hp;
    default:
      return nullptr;
  }
}

}  // namespace

Cracks cracks_for(double hp, double hp_max) {
  if (hp <= 1 + engine::kTolerance) return Cracks::nearly;
  if (hp <= std::ceil(hp_max / 2) + engine::kTolerance) return Cracks::half;
  return Cracks::none;
}

bool fogged(double threshold, double robot_y, engine::Vec2 apart, double radius) {
  if (threshold == kNeverFogged) return false;
  if (robot_y <= threshold + engine::kTolerance) return true;
  const double limit = radius + engine::kTolerance;
  // Most blocks in play lie beyond the light on one axis alone, and the gap
  // is never shorter than either side, rounding included (x·x + y·y rounds to
  // no less than x·x, whose root rounds back to x): for those the root is not
  // taken. Only a NaN on the other side (a gap of NaN, never beyond) differs.
  if ((apart.x > limit && !std::isnan(apart.y)) || (apart.y > limit && !std::isnan(apart.x))) {
    return true;
  }
  return engine::portable::hypot(apart.x, apart.y) > limit;
}

void tap_block(World& w, Entity& block) {
  Entity* robot = robot_of(w);
  if (robot == nullptr) return;
  const BlockKind& row = row_of(block);
  auto& s = core::state(w);
  for (const TapProbe& p : kTapProbes) {
    if (World::gap(block, *robot) < p.max_gap &&
        w.at_point(robot->x() + p.dx, robot->y() + p.dy) == &block) {
      block.hp -= s.player_pickaxe;
      core::play_effect(w, "player_mines_block", row.hit_sound);
    }
  }
}

void break_if_spent(World& w, Entity& block) {
  if (block.hp > engine::kTolerance) return;
  const BlockKind& row = row_of(block);
  w.destroy(block);  // the destroy rule: sound, notice, energy cost
  auto& s = core::state(w);
  // Coal refuels a robot running low instead of going into the hold.
  // Below 75 by more than a rounding error: 75.1 less the coal's own 0.1 is not.
  if (row.kind == Kind::coal && s.player_energy < 75 - engine::kTolerance) {
    s.player_energy += 25;
    return;
  }
  if (core::cargoHasRoom(s)) {
    s.*row.cargo += 1;
    s.player_energy -= 0.25;
  }
}

void define_block_kinds(engine::KindRegistry& registry) {
  for (const BlockKind& row : kBlockKinds) {
    const bool dirt_kind = row.touch_dig;
    engine::KindDef def{
        .sprite = row.sprite,
        .box = {0, 0, kCell, kCell},
        // The entry dirt is the one block the robot has no rule for; solid, it
        // would hold the robot in mid-air without landing it, so it is not.
        .solid = row.kind != Kind::dirt_entry,
        .layer = kTerrainLayer,
        .create = creation_rule(row.kind),
        .timer = row.conversion_seconds > 0 ? deeper_dirt_timer : nullptr,
        .pointer_pressed = row.tap ? tap_block : nullptr,
        .update = row.kind == Kind::stone ? update_stone
                  : row.start_hp > 0      ? break_if_spent
                                          : nullptr,
        .collisions = dirt_kind            ? std::span<const engine::Collision>(kDirtCollisions)
                      : row.laser_wear > 0 ? std::span<const engine::Collision>(kOreCollisions)
                                           : std::span<const engine::Collision>{},
        .destroy = row.has_destroy_rule ? destroy_block : nullptr,
        // Bedrock and top dirt show their sprite alone.
        .draw = row.has_destroy_rule ? draw_block : nullptr,
    };
    if (row.kind == Kind::stone) def.fields = kStoneFields;
    registry.define(row.kind, def);
  }
  registry.define(Kind::dummy_dirt, engine::KindDef{
                                        .sprite = "dirt",
                                        .box = {0, 0, kCell, kCell},
                                        .solid = true,
                                        .layer = kTerrainLayer,
                                        .create = create_dummy_dirt,
                                    });
}

}  // namespace world
