/*
 * Registers the block kinds by passing the registry straight through.
 */
#include "world/kinds.h"

#include "world/blocks.h"

namespace world {

void define_kinds(engine::KindRegistry& registry) { define_block_kinds(registry); }

}  // namespace world
