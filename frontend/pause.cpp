#include "frontend/pause.h"

namespace frontend {

void pause_key_rule(engine::World&, engine::Entity&) {}
void pause_timer(engine::World&, engine::Entity&) {}
void restore_master_volume(engine::World&) {}
void destroyGameRoom(engine::World&) {}
void destroyMainMenu(engine::World&) {}
void destroyOptionMenu(engine::World&) {}

}  // namespace frontend
