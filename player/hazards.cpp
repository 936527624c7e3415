#include "player/hazards.h"

namespace player {

void death_test(engine::World&, engine::Entity&) {}
void arm_depth_timer(engine::World&, engine::Entity&) {}
void depth_damage(engine::World&, engine::Entity&) {}
void fall_damage(engine::World&, engine::Entity&) {}

}  // namespace player
