/*
 * Runs the menu scenes and the way from the game to the options and back, frame by frame, and
 * checks what is left in the world, the game state, the banner, the sounds and the save file. Much
 * of what is tested shows up only once a frame has run, so the tests enter a scene or give input,
 * run frames and then look; how many frames they run is part of what they check. Both suites are
 * aliases of the same fixture and differ only in the name they report.
 */
#include <array>

#include "core/game_state.h"
#include "frontend/controls.h"
#include "frontend/pause.h"
#include "frontend/volume.h"
#include "tests/frontend/frontend_fixture.h"

namespace frontend_test {
namespace {

using MainMenu = FrontendFixture;

// pausedRoom and k_left are first given values other than zero, so the zeros found after entering
// show a real reset and not just untouched defaults.
TEST_F(MainMenu, StartsTheMusicAndAssignsTheKeysOneFrameLater) {
  s().pausedRoom = 2;
  s().k_left = 99;
  w().enter_scene("menu_main");
  EXPECT_TRUE(audio().playing(frontend::kMusic));
  EXPECT_EQ(s().pausedRoom, 0);
  // Each row holds a pointer to a member of the state, so a key added to the table is checked here
  // without a change to the test.
  for (const frontend::KeyAssignment& k : frontend::kKeyAssignments) {
    EXPECT_EQ(s().*k.variable, 0);
  }
  frames(1);
  for (const frontend::KeyAssignment& k : frontend::kKeyAssignments) {
    EXPECT_EQ(s().*k.variable, k.code);
  }
  // These codes are written out because the loop above compares the state with the table itself
  // and would pass even if the table held a wrong code.
  EXPECT_EQ(s().k_menu, 27);
  EXPECT_EQ(s().k_jump, 84);
  EXPECT_EQ(s().k_special, 77);
  EXPECT_DOUBLE_EQ(w().overlay_size().x, 320);
  EXPECT_DOUBLE_EQ(w().overlay_size().y, 240);
}

// The banner follows the overlay's size, which the controller sets only in its
// first frame: the very first entry still sees the engine's default.
TEST_F(MainMenu, ShowsTheBannerAndHidesItWhenLeftByOptions) {
  w().enter_scene("menu_main");
  // Read before any frame has run, so the banner is compared with fractions of this size and not
  // with fixed numbers.
  const engine::Vec2 first_overlay = w().overlay_size();
  ASSERT_TRUE(w().banner().shown());
  EXPECT_EQ(w().banner().type(), 0);
  EXPECT_DOUBLE_EQ(w().banner().position().x, 0.45 * first_overlay.x);
  EXPECT_DOUBLE_EQ(w().banner().position().y, 0.24 * first_overlay.y);
  frames(1);
  w().enter_scene("menu_main");
  // The overlay is now 320 by 240, so 0.45 * 320 = 144 and 0.24 * 240 = 57.6.
  EXPECT_DOUBLE_EQ(w().banner().position().x, 144);
  EXPECT_DOUBLE_EQ(w().banner().position().y, 57.6);
  frames(1);
  click(Kind::menu_main_options);
  EXPECT_FALSE(w().banner().shown());
  EXPECT_EQ(w().scene_name(), "menu_options");
}

// Press and release each get their own frame, which shows that quitting hangs on the release; the
// sound is counted over both and must start once.
TEST_F(MainMenu, ExitEndsTheProgramOnRelease) {
  start_menu();
  const engine::Entity* exit = w().first(Kind::menu_main_exit);
  ASSERT_NE(exit, nullptr);
  pointer_down(exit->x() + 80, exit->y() + 18);
  frames(1);
  EXPECT_FALSE(w().quitting()) << "a press alone does not end it";
  pointer_up();
  frames(1);
  EXPECT_TRUE(w().quitting());
  EXPECT_EQ(audio().starts(frontend::kSelectionSound), 1);
}

TEST_F(MainMenu, ReturnToMenuShowsTheBannerAgain) {
  start_menu();
  click(Kind::menu_main_options);
  // An assertion, because with the banner still up the last checks would pass without showing that
  // the return brought it back.
  ASSERT_FALSE(w().banner().shown());
  frames(1);
  click(Kind::menu_options_returnToMenu);
  EXPECT_EQ(w().scene_name(), "menu_main");
  EXPECT_TRUE(w().banner().shown());
  // 0.45 * 320: the overlay already has its size here, unlike at the very first entry.
  EXPECT_DOUBLE_EQ(w().banner().position().x, 144);
}

// The removal routines take their kinds and leave the controllers.
TEST_F(MainMenu, RemovalRoutinesClearTheirKindsAndKeepTheController) {
  struct Case {
    const char* scene;
    void (*routine)(engine::World&);
    Kind controller;
    // Exactly six kinds: a shorter list would compile, but its empty places would be filled with
    // the zero value of Kind and checked too.
    std::array<Kind, 6> gone;
  };
  const Case kCases[] = {
      {"menu_main",
       frontend::destroyMainMenu,
       Kind::menu,
       {Kind::game_title, Kind::menu_main_play, Kind::menu_main_abandon, Kind::menu_main_exit,
        Kind::game_copyright, Kind::loading_background}},
      {"menu_options",
       frontend::destroyOptionMenu,
       Kind::options,
       {Kind::menu_options_music_switch, Kind::menu_options_sound_toggle,
        Kind::menu_options_sound_indicator, Kind::menu_options_music,
        Kind::menu_options_returnToMenu, Kind::loading_background}},
  };
  for (const Case& c : kCases) {
    w().enter_scene(c.scene);
    // Both are added by hand, so that their zero counts below cannot come from a scene that never
    // made them.
    static_cast<void>(w().create(Kind::loading_background, 0, 0));
    static_cast<void>(w().create(Kind::top_day, 0, 0));
    c.routine(w());
    EXPECT_EQ(w().count(c.controller), 1) << c.scene;
    EXPECT_EQ(w().count(Kind::top_day), 0) << c.scene;
    for (Kind k : c.gone) EXPECT_EQ(w().count(k), 0) << c.scene << ": " << core::name_of(k);
  }
  // The options routine has to go first: after the main menu's routine the banner is hidden and
  // its check could not hold.
  w().enter_scene("menu_main");
  frontend::destroyOptionMenu(w());
  EXPECT_TRUE(w().banner().shown()) << "only the main menu's routine hides the banner";
  frontend::destroyMainMenu(w());
  EXPECT_FALSE(w().banner().shown());
}

using Pause = FrontendFixture;

// Every entity goes, frozen ones too, and each runs its destroy rule; the
// on-screen regions stay.
TEST_F(Pause, DestroyGameRoomDestroysEveryEntityWithItsRule) {
  start_menu();
  w().enter_scene("room_default");
  frames(2);
  w().deactivate_outside({700, 0, 500, 400}, nullptr);
  // Without frozen dirt the test would say nothing about frozen entities.
  ASSERT_GT(w().count_frozen(Kind::dirt), 0);
  const std::size_t regions = input().region_count();
  const int breaks = audio().starts("player_mines_and_destroys_block");
  frontend::destroyGameRoom(w());
  int live = 0;
  w().for_each([&live](engine::Entity&) { ++live; });
  EXPECT_EQ(live, 0);
  // The break sound is the evidence that destroy rules ran: entities removed without them would
  // leave the count unchanged.
  EXPECT_GT(audio().starts("player_mines_and_destroys_block"), breaks);
  EXPECT_EQ(input().region_count(), regions);
}

// The first frame only puts up the cover, with the scene unchanged and no save yet; by the end of
// the second the save exists and the options are open.
TEST_F(Pause, EscapeSavesOnceAndOpensTheOptionsTheFrameAfter) {
  start_menu();
  w().enter_scene("room_default");
  frames(10);
  input().key_down(engine::key::escape);
  frames(1);
  EXPECT_EQ(w().scene_name(), "room_default");
  EXPECT_FALSE(save_exists());
  EXPECT_EQ(w().count(Kind::loading_background), 1);
  frames(1);
  EXPECT_EQ(w().scene_name(), "menu_options");
  ASSERT_TRUE(save_exists());
  EXPECT_EQ(w().count(Kind::menu_options_resume), 1);
  EXPECT_EQ(s().pausedRoom, 2);
}

// The blocks' destroy rules start their break sound by the thousand as the
// scene is cleared, and it plays when the options appear, with the music; the
// sounds the robot starts every frame (its flight, its recharge at home) end
// with the game scene.
TEST_F(Pause, ClearingTheGameLetsTheBreakSoundPlayAndEndsTheRobotsSounds) {
  start_menu();
  w().enter_scene("room_default");
  frames(20);
  // Started by hand so that both have been set going before the pause, whatever the robot itself
  // is doing.
  audio().play("jetpack_boosters_running", false);
  audio().play("player_goes_home", false);
  const int breaks = audio().starts("player_mines_and_destroys_block");
  input().key_down(engine::key::escape);
  frames(2);
  ASSERT_EQ(w().scene_name(), "menu_options");
  // A lower bound, so the test does not depend on the exact number of blocks in the scene.
  EXPECT_GT(audio().starts("player_mines_and_destroys_block"), breaks + 1000);
  EXPECT_TRUE(audio().playing("player_mines_and_destroys_block"));
  EXPECT_TRUE(audio().playing("sound_background_default"));
  EXPECT_FALSE(audio().playing("jetpack_boosters_running"));
  EXPECT_FALSE(audio().playing("player_goes_home"));
}

TEST_F(Pause, ResumeEntersTheGameTheFrameAfterItsPress) {
  start_menu();
  w().enter_scene("room_default");
  frames(10);
  input().key_down(engine::key::escape);
  frames(2);
  // Escape is released and given a frame before the click, so the key that paused the game is no
  // longer down when resume is pressed.
  input().key_up(engine::key::escape);
  frames(1);
  click(Kind::menu_options_resume);
  EXPECT_EQ(w().scene_name(), "room_default");
  EXPECT_EQ(w().count(Kind::player), 1);
  EXPECT_EQ(w().count(Kind::loading_background), 0) << "the robot takes the cover away";
}

}  // namespace
}  // namespace frontend_test
