#include <array>
#include <cstddef>
#include <string>

#include "core/game_state.h"
#include "core/scenes.h"
#include "engine/durable.h"
#include "frontend/kinds.h"
#include "frontend/menus.h"
#include "frontend/pause.h"
#include "frontend/sliders.h"
#include "frontend/volume.h"
#include "persistence/save.h"

namespace frontend {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

constexpr engine::Rect kLabelBox{0, 0, 90, 24};

// The knobs come before their tracks: a press on a knob is judged where the
// knob stood, before the track's rule moves it under the pointer.
constexpr std::array kOptionsLayout = {
    Placement{Kind::options, 252, 100},
    Placement{Kind::menu_background, 0, 0},
    Placement{Kind::game_title, 60, 6},
    Placement{Kind::menu_options_music, 130, 150},
    Placement{Kind::menu_options_sound, 130, 181},
    Placement{Kind::menu_options_music_switch, kKnobLeft, kMusicSlider.row},
    Placement{Kind::menu_options_sound_switch, kKnobLeft, kSoundSlider.row},
    Placement{Kind::menu_options_music_toggle, kTrackLeft, kMusicSlider.row},
    Placement{Kind::menu_options_sound_toggle, kTrackLeft, kSoundSlider.row},
    Placement{Kind::menu_options_music_indicator, kMusicSlider.indicator_at.x,
              kMusicSlider.indicator_at.y},
    Placement{Kind::menu_options_sound_indicator, kSoundSlider.indicator_at.x,
              kSoundSlider.indicator_at.y},
    Placement{Kind::menu_options_resume, 140, 216},
    Placement{Kind::menu_options_returnToMenu, 140, 260},
    Placement{Kind::game_copyright, 138, 305},
};

bool after_pause(World& w) { return core::state(w).pausedRoom == core::kSceneGame; }

// The saved notice hangs 100 pixels left of the controller. When the pause's
// save could not be written, the failure stands in its place until a later
// write of the save (a moved volume slider) succeeds. A written save follows
// its way to lasting storage (at once on a desktop; in a browser IndexedDB
// answers a moment later).
void options_draw(World& w, Entity& e) {
  if (!after_pause(w)) return;
  use_notice_style(w);
  std::string notice(kSavedNotice);
  if (const engine::WriteFailure* failed = persistence::save_failure(w)) {
    notice = std::string(kNotSavedNotice) + engine::short_reason(failed->error);
  } else {
    switch (engine::durability()) {
      case engine::Durability::done:
        break;
      case engine::Durability::pending:
        notice = kSavingNotice;
        break;
      case engine::Durability::failed:
        notice = kNotStoredNotice;
        break;
    }
  }
  w.paint().text(e.x() - 100, e.y(), notice);
}

// Resume exists only after a pause.
void resume_create(World& w, Entity& e) {
  if (!after_pause(w)) w.destroy(e);
}

void resume_pressed(World& w, Entity& e) {
  play_selection_sound(w);
  e.timers[0] = 1;
  create_loading_cover(w, 0, 0);
}

// Enters the scene the pause came from; the game scene rebuilds itself from the save.
void resume_timer(World& w, Entity&, int timer) {
  if (timer != 0) return;
  const double room = core::state(w).pausedRoom;
  const auto index = room >= 0 && room < static_cast<double>(core::kSceneNames.size())
                         ? static_cast<std::size_t>(room)
                         : static_cast<std::size_t>(core::kSceneGame);
  w.goto_scene(core::kSceneNames[index]);
  destroyOptionMenu(w);
}

// No removal routine runs: the scene change takes the options scene away.
void return_pressed(World& w, Entity&) {
  play_selection_sound(w);
  show_banner(w);
  core::state(w).pausedRoom = core::kSceneOptions;
  w.goto_scene(core::scene_name(core::kSceneMainMenu));
}

}  // namespace

void build_options_menu(World& w) {
  for (const Placement& p : kOptionsLayout) static_cast<void>(w.create(p.kind, p.x, p.y));
}

void define_options_kinds(engine::KindRegistry& registry) {
  registry.define(Kind::options,
                  engine::KindDef{.sprite = "", .box = kNoBox, .draw = options_draw});
  registry.define(Kind::menu_options_resume, engine::KindDef{.sprite = "menu_options_resume",
                                                             .box = kButtonBox,
                                                             .create = resume_create,
                                                             .timer = resume_timer,
                                                             .pointer_pressed = resume_pressed});
  registry.define(Kind::menu_options_returnToMenu,
                  engine::KindDef{.sprite = "menu_options_returnToMenu",
                                  .box = kButtonBox,
                                  .pointer_pressed = return_pressed});
  registry.define(Kind::menu_options_music,
                  engine::KindDef{.sprite = "menu_options_music", .box = kLabelBox});
  registry.define(Kind::menu_options_sound,
                  engine::KindDef{.sprite = "menu_options_sound", .box = kLabelBox});
  define_slider_kinds(registry);
}

}  // namespace frontend
