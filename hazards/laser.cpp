#include "hazards/laser.h"

#include "core/kinds.h"

namespace hazards {

void fire_laser_rule(engine::World& w) {
  if (!w.input().pressed(engine::key::space)) return;
  const engine::Entity* robot = w.first(core::Kind::player);
  if (robot == nullptr) return;
  w.create(core::Kind::player_laser, robot->x() + 25, robot->y() + 26);
}

void define_laser_kind(engine::KindRegistry&) {}

}  // namespace hazards
