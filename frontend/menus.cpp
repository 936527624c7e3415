#include "frontend/menus.h"

#include <array>
#include <string>

#include "core/game_state.h"
#include "core/scenes.h"
#include "frontend/controls.h"
#include "frontend/kinds.h"
#include "frontend/pause.h"
#include "frontend/volume.h"
#include "persistence/save.h"

namespace frontend {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

// Backdrop first and the cover over everything.
constexpr int kBackdropLayer = -1000;
constexpr int kCoverLayer = 1000;

// One column of buttons down the left side, clear of the banner, which takes
// the right half from y 79 to 150 (its place depends on the overlay's size, see
// enter_main_menu). Abandon sits between the two lines of its confirmation, at
// (36, 188) and (108, 234), and shares its left edge with the first.
constexpr std::array kMainMenuLayout = {
    Placement{Kind::menu, 0, 0},
    Placement{Kind::menu_background, 0, 0},
    Placement{Kind::game_title, 60, 6},
    Placement{Kind::menu_main_play, 36, 98},
    Placement{Kind::menu_main_options, 36, 142},
    Placement{Kind::menu_main_abandon, 36, 200},
    Placement{Kind::menu_main_exit, 36, 252},
    Placement{Kind::game_copyright, 138, 305},
};

// ---- Main menu controller

// Runs at every entry into the main menu.
void menu_create(World& w, Entity& e) {
  core::GameState& s = core::state(w);
  s.pausedRoom = 0;
  // The music starts again from its beginning at every entry, also when it
  // plays on from the options scene; a start alone would let it go on.
  w.audio().stop(kMusic);
  w.audio().play(kMusic, true);
  clear_keys(s);
  e.timers[0] = 1;
}

void menu_timer(World& w, Entity&, int timer) {
  if (timer != 0) return;
  assign_keys(core::state(w));
  w.set_overlay_size(kOverlayWidth, kOverlayHeight);
}

// ---- Buttons

// Released on Play: a cover, then the game scene after the delay. A second
// release within the delay covers again and starts the delay over.
void play_released(World& w, Entity& e) {
  create_loading_cover(w, 0, 0);
  play_selection_sound(w);
  core::state(w).pausedRoom = 0;
  e.timers[0] = kPlayDelay;
}

void play_timer(World& w, Entity&, int timer) {
  if (timer != 0) return;
  w.goto_scene(core::scene_name(core::kSceneGame));
  destroyMainMenu(w);
}

void options_pressed(World& w, Entity&) {
  play_selection_sound(w);
  w.goto_scene(core::scene_name(core::kSceneOptions));
  destroyMainMenu(w);
}

// Abandon deletes the saved game on its second press within the window, and
// only once per visit of the main menu.
constexpr int kGameDeleted = 0;
constexpr std::array<std::string_view, 1> kAbandonFields = {"gameDeleted"};

void abandon_create(World&, Entity& e) {
  e.field(kGameDeleted) = 0;
  e.timers[0] = -1;
}

void abandon_pressed(World& w, Entity& e) {
  play_selection_sound(w);
  if (e.timers[0] > 0) {
    persistence::resetGame(w);
    e.timers[0] = -1;
    e.field(kGameDeleted) = 1;
  }
  if (e.timers[0] < 0 && e.field(kGameDeleted) == 0) e.timers[0] = kAbandonWindow;
}

void abandon_draw(World& w, Entity& e) {
  if (e.timers[0] > 0) {
    use_notice_style(w);
    w.paint().text(36, 188, std::string(kAbandonQuestion));
    w.paint().text(108, 234, std::string(kAbandonConfirm));
  }
  // The button goes over the two lines.
  w.paint().sprite(e.sprite, e.frame, e.x(), e.y(), e.xscale, e.yscale, e.tint, e.alpha);
}

void exit_released(World& w, Entity&) {
  play_selection_sound(w);
  w.quit();
}

// ---- Shared by both menus

// After a pause the line moves to the left edge; it is drawn from its new
// place from the next frame on.
void copyright_draw(World& w, Entity& e) {
  use_notice_style(w);
  w.paint().text(e.x() + 9, e.y() + 7, std::string(kNoticeLine));
  if (core::state(w).pausedRoom == 2) e.set_x(kPausedNoticeX);
}

}  // namespace

void create_loading_cover(World& w, double x, double y) {
  static_cast<void>(w.create(Kind::loading_background, x, y));
}

void show_banner(World& w) {
  const engine::Vec2 overlay = w.overlay_size();
  w.banner().show(0, 0.45 * overlay.x, 0.24 * overlay.y);
}

void use_notice_style(World& w) {
  engine::Painter& p = w.paint();
  p.set_font(w.font("font_game_copyright"));
  p.set_color(engine::kWhite);
  p.set_align(engine::Align::left);
}

void build_main_menu(World& w) {
  for (const Placement& p : kMainMenuLayout) static_cast<void>(w.create(p.kind, p.x, p.y));
}

// Runs once the main menu's entities exist. At the very first entry the
// controller has not yet set the overlay's size, so the banner is placed by
// the engine's default overlay.
void enter_main_menu(World& w) {
  static_cast<void>(getSavedMusicVolume(w));
  static_cast<void>(getSavedSoundVolume(w));
  show_banner(w);
}

void define_menu_kinds(engine::KindRegistry& registry) {
  registry.define(
      Kind::menu,
      engine::KindDef{.sprite = "", .box = kNoBox, .create = menu_create, .timer = menu_timer});
  registry.define(Kind::menu_main_play, engine::KindDef{.sprite = "menu_main_play",
                                                        .box = kButtonBox,
                                                        .timer = play_timer,
                                                        .pointer_released = play_released});
  registry.define(Kind::menu_main_options, engine::KindDef{.sprite = "menu_main_options",
                                                           .box = kButtonBox,
                                                           .pointer_pressed = options_pressed});
  registry.define(Kind::menu_main_abandon, engine::KindDef{.sprite = "menu_main_abandon",
                                                           .box = kButtonBox,
                                                           .create = abandon_create,
                                                           .pointer_pressed = abandon_pressed,
                                                           .draw = abandon_draw,
                                                           .fields = kAbandonFields});
  registry.define(Kind::menu_main_exit, engine::KindDef{.sprite = "menu_main_exit",
                                                        .box = kButtonBox,
                                                        .pointer_released = exit_released});

  registry.define(Kind::game_title,
                  engine::KindDef{.sprite = "game_title", .box = {0, 0, 320, 80}});
  registry.define(Kind::game_copyright,
                  engine::KindDef{.sprite = "", .box = kNoBox, .draw = copyright_draw});
  registry.define(
      Kind::menu_background,
      engine::KindDef{.sprite = "menu_background", .box = kNoBox, .layer = kBackdropLayer});
  // The cover has no collision shape: it must not stop the robot's drops nor
  // be found by the save's probes of the cells.
  registry.define(
      Kind::loading_background,
      engine::KindDef{.sprite = "loading_background", .box = kNoBox, .layer = kCoverLayer});
}

}  // namespace frontend
