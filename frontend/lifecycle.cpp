#include "frontend/lifecycle.h"

#include "core/kinds.h"
#include "core/registry.h"
#include "persistence/save.h"

namespace frontend {

void save_if_playing(engine::World& w) {
  if (w.scene_index() != core::kSceneGame) return;
  bool robot = false;
  w.for_each(
      [&](engine::Entity& e) { robot = robot || e.kind() == engine::KindId(core::Kind::player); });
  // The pause path has already saved and cleared the scene when no robot is left.
  if (robot) (void)persistence::saveGame(w);
}

}  // namespace frontend
