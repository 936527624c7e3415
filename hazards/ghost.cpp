#include "hazards/ghost.h"

namespace hazards {

void define_ghost_kind(engine::KindRegistry&) {}

}  // namespace hazards
