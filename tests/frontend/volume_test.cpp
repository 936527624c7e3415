#include "frontend/volume.h"

#include <cmath>
#include <limits>
#include <string>

#include "frontend/pause.h"
#include "frontend/sliders.h"
#include "tests/frontend/frontend_fixture.h"

namespace frontend_test {
namespace {

using frontend::kMusic;

// Where a press leaves the knob: the rules are tried in order (right end,
// left end, then the pointer), so their precedence matters at the corners.
TEST(KnobArithmetic, PressedKnobFollowsTheRulesInOrder) {
  struct Case {
    double knob, pointer, expected;
  };
  constexpr Case kCases[] = {
      {270, 280, 280},    // the ordinary press: the knob goes under the pointer
      {265, 265, 265},    // the lowest volume a press can set, 9/52
      {300, 307, 307},    // just below the snap to full
      {300, 307.5, 308},  // past 307 snaps to full
      {300, 310, 308},    // past the track's end
      {310, 290, 308},    // a knob beyond the end comes back to it
      {256, 260, 256},    // left of 265: silence
      {256, 267, 256},    // a knob left of 265 falls to silence wherever it is pressed
      {264.5, 300, 256}, {256, 309, 308},  // the right-end rule comes first
  };
  for (const Case& c : kCases) {
    EXPECT_DOUBLE_EQ(frontend::pressed_knob_x(c.knob, c.pointer), c.expected)
        << "knob " << c.knob << ", pointer " << c.pointer;
  }
}

TEST(KnobArithmetic, DraggedKnobStaysOnTheTrackAndVolumeMapsBothWays) {
  EXPECT_DOUBLE_EQ(frontend::dragged_knob_x(200), 256);
  EXPECT_DOUBLE_EQ(frontend::dragged_knob_x(256), 256);
  EXPECT_DOUBLE_EQ(frontend::dragged_knob_x(281.5), 281.5);
  EXPECT_DOUBLE_EQ(frontend::dragged_knob_x(400), 308);
  EXPECT_DOUBLE_EQ(frontend::volume_at(280), 24.0 / 52);
  EXPECT_DOUBLE_EQ(frontend::volume_at(256), 0);
  EXPECT_DOUBLE_EQ(frontend::volume_at(308), 1);
  EXPECT_DOUBLE_EQ(frontend::knob_x_for(0.5), 282);
}

using VolumeSettings = FrontendFixture;

// What the getters make of each text in the file.
TEST_F(VolumeSettings, GettersReadOnlyValuesFromZeroToOne) {
  struct Case {
    const char* text;  // nullptr: the key is missing
    double expected;
  };
  const Case kCases[] = {
      {"0", 0},     {"1", 1},         {"0.4", 0.4},     {"1.5", 1}, {"-0.2", 1},
      {"abc", 1},   {"nan", 1},       {"-nan", 1},      {"inf", 1}, {"", 1},
      {nullptr, 1}, {"1.0000001", 1}, {"0.999", 0.999},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(w().storage().remove(core::kSaveFile));
    write_save("Player1", "player_money", "10");  // the file exists either way
    if (c.text != nullptr) {
      write_save("Settings", "musicVolume", c.text);
      write_save("Settings", "soundVolume", c.text);
    }
    s().musicVolume = s().soundVolume = 0.123;
    EXPECT_DOUBLE_EQ(frontend::getSavedMusicVolume(w()), c.expected) << (c.text ? c.text : "-");
    EXPECT_DOUBLE_EQ(frontend::getSavedSoundVolume(w()), c.expected) << (c.text ? c.text : "-");
    EXPECT_DOUBLE_EQ(s().musicVolume, c.expected);
    EXPECT_DOUBLE_EQ(s().soundVolume, c.expected);
  }
}

TEST_F(VolumeSettings, WithoutASaveFileGettersGiveOneAndCreateNothing) {
  s().musicVolume = s().soundVolume = 0.2;
  EXPECT_DOUBLE_EQ(frontend::getSavedMusicVolume(w()), 1);
  EXPECT_DOUBLE_EQ(frontend::getSavedSoundVolume(w()), 1);
  EXPECT_FALSE(save_exists());
}

TEST_F(VolumeSettings, PuttersWithoutASaveFileChangeOnlyTheMemory) {
  frontend::putSavedMusicVolume(w(), 0.3);
  frontend::putSavedSoundVolume(w(), 0.6);
  EXPECT_DOUBLE_EQ(s().musicVolume, 0.3);
  EXPECT_DOUBLE_EQ(s().soundVolume, 0.6);
  EXPECT_DOUBLE_EQ(audio().volume(kMusic), 0.3);
  EXPECT_FALSE(save_exists()) << "a slider must not create a save";
}

TEST_F(VolumeSettings, PuttersWriteTheirKeyIntoAnExistingSaveAndKeepTheRest) {
  write_save("Player1", "player_money", "777");
  frontend::putSavedMusicVolume(w(), 0.25);
  frontend::putSavedSoundVolume(w(), 0.75);
  w().storage().forget();
  const engine::IniFile file = w().storage().open(core::kSaveFile);
  EXPECT_DOUBLE_EQ(file.read_real("Settings", "musicVolume", -1), 0.25);
  EXPECT_DOUBLE_EQ(file.read_real("Settings", "soundVolume", -1), 0.75);
  EXPECT_DOUBLE_EQ(file.read_real("Player1", "player_money", -1), 777);
}

// A new sound volume is for effects started later: the music, anything
// playing and the master volume stay as they are.
TEST_F(VolumeSettings, SoundVolumeChangesNoPlayingSound) {
  audio().play(kMusic, true);
  audio().set_volume(kMusic, 0.9);
  audio().play("player_goes_home", false);
  audio().set_volume("player_goes_home", 0.4);
  audio().set_master(0.8);
  frontend::putSavedSoundVolume(w(), 0.1);
  EXPECT_DOUBLE_EQ(audio().volume(kMusic), 0.9);
  EXPECT_DOUBLE_EQ(audio().volume("player_goes_home"), 0.4);
  EXPECT_DOUBLE_EQ(audio().master(), 0.8);
}

TEST_F(VolumeSettings, MasterVolumeRisesToTheSavedSoundVolume) {
  audio().set_master(0);
  frontend::restore_master_volume(w());
  EXPECT_DOUBLE_EQ(audio().master(), 1) << "no save file: full";
  write_save("Settings", "soundVolume", "0.35");
  frontend::restore_master_volume(w());
  EXPECT_DOUBLE_EQ(audio().master(), 0.35);
  EXPECT_DOUBLE_EQ(s().soundVolume, 0.35);
}

// Started as a player would, with the jetpack held from the second frame (the
// view settles on the robot in the first): not one sound is heard before the
// robot's timer lifts the master volume.
TEST_F(VolumeSettings, TheGameSceneIsSilentForItsFirstFrames) {
  write_save("Settings", "soundVolume", "0.6");
  start_menu();
  w().enter_scene("room_default");
  const int before = audio().audible_starts();
  frames(1);
  const engine::Entity& r = robot();
  pointer_down(r.x() + 25, r.y() + 25);
  for (int f = 2; f <= 14; ++f) {
    frames(1);
    ASSERT_DOUBLE_EQ(audio().master(), 0) << "frame " << f;
  }
  EXPECT_EQ(audio().audible_starts(), before);
  EXPECT_EQ(audio().starts("jetpack_boosters_running"), 13) << "the jetpack ran unheard";
  frames(1);
  EXPECT_DOUBLE_EQ(audio().master(), 0.6);
  EXPECT_GT(audio().audible_starts(), before);
  EXPECT_DOUBLE_EQ(audio().volume("jetpack_boosters_running"), 0.2 * 0.6);
}

}  // namespace
}  // namespace frontend_test
