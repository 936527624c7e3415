#include "hazards/laser.h"

#include <cmath>

#include "core/kinds.h"

namespace hazards {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

// The bolt's box is centred on its position: 20 px long and 6 px high, so a
// bolt fired 26 px below the robot's top edge touches the robot's row only.
constexpr engine::Rect kBoltBox{-10, -3, 20, 6};
// Over the terrain and the ghosts, under the robot.
constexpr int kBoltLayer = 8;

// The robot's sprite frames 0 and 1 face right, 2 and 3 face left. A bolt
// fired before the robot's first update, on no such frame, flies left, the
// way a new robot faces.
[[nodiscard]] double direction_of(const Entity* robot) {
  if (robot == nullptr) return kShootLeft;
  const double frame = std::floor(robot->frame);
  return frame == 0 || frame == 1 ? kShootRight : kShootLeft;
}

void create_bolt(World& w, Entity& bolt) {
  bolt.gravity = 0;
  bolt.field(kShootDirectionField) = direction_of(w.first(Kind::player));
}

void update_bolt(World&, Entity& bolt) {
  bolt.hspeed += bolt.field(kShootDirectionField) == kShootRight ? 1 : -1;
}

// Plain dirt ends the bolt; in the same collision phase the block takes its
// one frame of wear through its own rule.
void stopped_by_dirt(World& w, Entity& bolt, Entity&) { w.destroy(bolt); }

void draw_bolt(World& w, Entity& bolt) {
  w.paint().sprite(bolt.sprite, bolt.frame, bolt.x() + kBoltBox.x, bolt.y() + kBoltBox.y);
}

constexpr engine::Collision kBoltCollisions[] = {
    {.other = Kind::dirt, .rule = stopped_by_dirt},
    {.other = Kind::dirt_entry, .rule = stopped_by_dirt},
};

}  // namespace

void fire_laser_rule(World& w) {
  if (!w.input().pressed(engine::key::space)) return;
  const Entity* robot = w.first(Kind::player);
  if (robot == nullptr) return;
  w.create(Kind::player_laser, robot->x() + kFireDx, robot->y() + kFireDy);
}

void define_laser_kind(engine::KindRegistry& registry) {
  registry.define(Kind::player_laser, engine::KindDef{
                                          .sprite = "player_laser",
                                          .box = kBoltBox,
                                          .solid = false,
                                          .layer = kBoltLayer,
                                          .create = create_bolt,
                                          .update = update_bolt,
                                          .collisions = kBoltCollisions,
                                          .draw = draw_bolt,
                                          .fields = kLaserFields,
                                      });
}

}  // namespace hazards
