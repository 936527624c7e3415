#include "frontend/pause.h"

#include <array>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/kinds.h"
#include "core/scenes.h"
#include "economy/shop.h"
#include "frontend/menus.h"
#include "frontend/volume.h"
#include "persistence/save.h"

namespace frontend {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

// The kinds each menu's removal routine takes away, in this order. The
// controllers (`menu`, `options`) stay.
constexpr std::array kMainMenuKinds = {
    Kind::game_title,     Kind::menu_main_play, Kind::menu_main_options,  Kind::menu_main_abandon,
    Kind::menu_main_exit, Kind::game_copyright, Kind::loading_background, Kind::top_day,
};
constexpr std::array kOptionMenuKinds = {
    Kind::game_title,
    Kind::menu_options_music_toggle,
    Kind::menu_options_music_indicator,
    Kind::menu_options_music_switch,
    Kind::menu_options_sound_toggle,
    Kind::menu_options_sound_indicator,
    Kind::menu_options_sound_switch,
    Kind::menu_options_sound,
    Kind::menu_options_music,
    Kind::menu_options_resume,
    Kind::menu_options_returnToMenu,
    Kind::game_copyright,
    Kind::loading_background,
    Kind::top_day,
};

constexpr std::array<std::string_view, 2> kEndWithTheGame = {"jetpack_boosters_running",
                                                             "player_goes_home"};

}  // namespace

// Every frame Escape is held: the timer is armed anew each time, so the save
// happens once, in the frame after the first Escape frame, and the robot goes
// with the scene before its key rule could run again.
void pause_key_rule(World& w, Entity& robot) {
  if (!w.input().held(engine::key::escape)) return;
  create_loading_cover(w, w.view().left, w.view().top);
  core::state(w).pausedRoom = core::kSceneGame;
  robot.timers[kPauseTimer] = 1;
}

// The sounds that the game starts anew every frame while a state of the robot
// lasts (a flight, a recharge at home) stop with the game scene, before it is
// cleared: they must not go on over the options. Clearing it then runs the
// blocks' destroy rules, whose break sound plays; the music plays on.
//
// An open shop panel is closed first: held keypad keys or the pointer on the
// panel can keep it open against Escape, and it must not outlive the scene.
void pause_timer(World& w, Entity&) {
  economy::destroyShop(w);
  persistence::saveGame(w);
  w.goto_scene(core::scene_name(core::kSceneOptions));
  for (const std::string_view sound : kEndWithTheGame) w.audio().stop(sound);
  destroyGameRoom(w);
}

void restore_master_volume(World& w) { w.audio().set_master(getSavedSoundVolume(w)); }

// Frozen entities go too. Destroy rules may create entities; those are left to
// the scene change.
void destroyGameRoom(World& w) {
  std::vector<engine::Handle> all;
  w.for_each([&all](Entity& e) { all.push_back(e.handle()); });
  for (const engine::Handle h : all) {
    if (Entity* e = w.get(h); e != nullptr) w.destroy(*e);
  }
}

void destroyMainMenu(World& w) {
  w.banner().hide();
  for (const Kind k : kMainMenuKinds) w.destroy_all(k);
}

void destroyOptionMenu(World& w) {
  for (const Kind k : kOptionMenuKinds) w.destroy_all(k);
}

}  // namespace frontend
