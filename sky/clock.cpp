#include "sky/clock.h"

#include "core/game_state.h"
#include "core/registry.h"

namespace sky {

namespace {

// The clock sets day and night only in the game scene; elsewhere it just animates.
[[nodiscard]] bool in_game(const engine::World& w) { return w.scene_index() == core::kSceneGame; }

}  // namespace

void create_sky(engine::World& w, engine::Entity& sky) {
  sky.anim_speed = kClockSpeed;
  if (!in_game(w)) return;
  auto& s = core::state(w);
  s.day = 1;
  sky.field(kGeneratedField) = 0;
  sky.frame = s.game_time > 0 ? s.game_time : 0;
}

void update_sky(engine::World& w, engine::Entity& sky) {
  if (!in_game(w)) return;
  auto& s = core::state(w);
  if (sky.frame <= 1 + engine::kTolerance) {
    s.day = 1;
    sky.field(kGeneratedField) = 0;
  }
  // On the frame the index reaches 1 both steps run: the night begins at once.
  if (sky.frame >= 1 - engine::kTolerance && sky.field(kGeneratedField) == 0) {
    s.day = 0;
    ghost_spawn_scan(w);
    sky.field(kGeneratedField) = 1;
  }
}

void ghost_spawn_scan(engine::World&) {}

}  // namespace sky
