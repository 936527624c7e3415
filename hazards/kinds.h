// The kinds of this folder, registered into the game's kind table.
#pragma once

#include "engine/kind.h"
#include "engine/world.h"

namespace hazards {

void define_kinds(engine::KindRegistry& registry);

}  // namespace hazards
