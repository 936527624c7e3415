// The TNT charge and its explosion.
#pragma once

#include "engine/kind.h"

namespace hazards {

// Registers `tnt` and `explosion`.
void define_tnt_kinds(engine::KindRegistry& registry);

}  // namespace hazards
