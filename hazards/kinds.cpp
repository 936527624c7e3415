/*
 * Gathers the TNT, laser and ghost registrations into one call on a shared registry.
 */
#include "hazards/kinds.h"

#include "hazards/ghost.h"
#include "hazards/laser.h"
#include "hazards/tnt.h"

namespace hazards {

void define_kinds(engine::KindRegistry& registry) {
  define_tnt_kinds(registry);
  define_laser_kind(registry);
  define_ghost_kind(registry);
}

}  // namespace hazards
