#include "frontend/lifecycle.h"

#include <cstdio>

#include "core/kinds.h"
#include "core/scenes.h"
#include "persistence/save.h"

namespace frontend {

bool save_if_playing(engine::World& w) {
  bool robot = false;
  if (w.scene_index() == core::kSceneGame) {
    w.for_each([&](engine::Entity& e) {
      robot = robot || e.kind() == engine::KindId(core::Kind::player);
    });
  }
  // The pause path has already saved and cleared the scene when no robot is
  // left; what it could not write is still held and goes out now.
  const bool saved = robot ? persistence::saveGame(w) : persistence::save_again(w);
  if (!saved) {
    const engine::WriteFailure* failed = persistence::save_failure(w);
    std::fprintf(stderr, "rockbore: the game could not be saved: %s\n",
                 failed != nullptr ? failed->what.c_str() : "unknown error");
  }
  return saved;
}

}  // namespace frontend
