#include "sky/kinds.h"

#include "core/kinds.h"
#include "sky/clock.h"

namespace sky {

void define_kinds(engine::KindRegistry& registry) {
  // Behind everything, and a point box: the sky never stops the robot's drops
  // to contact nor is found by a point query.
  registry.define(core::Kind::top_day, engine::KindDef{
                                           .sprite = "top_day",
                                           .box = {0, 0, 0, 0},
                                           .solid = false,
                                           .layer = -10,
                                           .create = create_sky,
                                           .update = update_sky,
                                           .fields = kSkyFields,
                                       });
}

}  // namespace sky
