#include "sky/kinds.h"

#include "core/kinds.h"
#include "sky/clock.h"
#include "sky/clouds.h"

namespace sky {

void define_kinds(engine::KindRegistry& registry) {
  // Behind everything. Its box lies off the world's left edge (see kSkyBox):
  // nothing meets it there, and no query in the world finds it.
  registry.define(core::Kind::top_day, engine::KindDef{
                                           .sprite = "top_day",
                                           .box = kSkyBox,
                                           .solid = false,
                                           .layer = -10,
                                           .create = create_sky,
                                           .update = update_sky,
                                           .fields = kSkyFields,
                                       });
  define_cloud_kinds(registry);
}

}  // namespace sky
