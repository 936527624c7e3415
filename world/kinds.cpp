#include "world/kinds.h"

namespace world {

void define_kinds(engine::KindRegistry&) {}

}  // namespace world

namespace world {
void build_room_default(engine::World&) {}
}  // namespace world
