#include "persistence/kinds.h"

#include <array>
#include <string_view>

#include "core/game_state.h"
#include "core/identity.h"
#include "core/kinds.h"

namespace persistence {

namespace {

// The achievements tracker keeps its counters for a later use; nothing reads
// them yet. It touches its file once every 901 frames (timer 1 arms timer 0
// for 900 frames, timer 0 arms timer 1 for one) but only when the file is
// there: it never creates one, so a new game leaves no empty file behind.
constexpr std::array<std::string_view, 4> kAchievementFields = {"blocks_mined", "ores_mined",
                                                                "deepest_row", "money_at_start"};
constexpr int kMoneyAtStart = 3;
constexpr double kTouchEvery = 900;

void touch_file(engine::World& w) {
  engine::IniStore& storage = w.storage();
  if (!storage.exists(core::kAchievementsFile)) return;
  engine::IniFile file = storage.open(core::kAchievementsFile);
  (void)file.close();
}

void achievements_create(engine::World& w, engine::Entity& self) {
  self.fields.fill(0);
  self.field(kMoneyAtStart) = core::state(w).player_money;
  touch_file(w);
  self.timers[1] = 1;
}

void achievements_timer(engine::World& w, engine::Entity& self, int timer) {
  if (timer == 1) {
    self.timers[0] = kTouchEvery;
  } else if (timer == 0) {
    touch_file(w);
    self.timers[1] = 1;
  }
}

}  // namespace

void define_kinds(engine::KindRegistry& registry) {
  // No sprite and a point box: the tracker is never drawn and no probe of the
  // save finds it.
  registry.define(core::Kind::achievements, engine::KindDef{.sprite = "",
                                                            .box = {0, 0, 0, 0},
                                                            .create = achievements_create,
                                                            .timer = achievements_timer,
                                                            .collisions = {},
                                                            .fields = kAchievementFields});
}

}  // namespace persistence
