// The night ghosts.
#pragma once

#include "engine/kind.h"

namespace hazards {

// Registers `monster_ghost`.
void define_ghost_kind(engine::KindRegistry& registry);

}  // namespace hazards
