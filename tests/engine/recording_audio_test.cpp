// The recording audio backend: what the scenario console and the game's tests
// hear. A one-shot lasts its catalog length in frames, at least the frame it
// was started in; a loop lasts until stopped.
#include "engine/headless/recording_audio.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::RecordingAudio;
using engine::SoundInfo;

constexpr std::array kSounds = {
    SoundInfo{"click", false, 0.05},  // 3 frames at 60 fps
    SoundInfo{"thud", false, 0.06},   // 3.6 frames: heard for 4
    SoundInfo{"tick", false, 0.0},    // shorter than a frame
    SoundInfo{"music", true, 64.0},
};

struct PlayCase {
  const char* sound;
  bool loop;
  int frames;  // ticks after the start
  bool still_playing;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.sound << (c.loop ? " looping" : " once") << " after " << c.frames;
}

class RecordingPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(RecordingPlay, PlaysForItsLength) {
  const PlayCase& c = GetParam();
  RecordingAudio audio(kSounds);
  EXPECT_FALSE(audio.playing(c.sound));
  audio.play(c.sound, c.loop);
  for (int i = 0; i < c.frames; ++i) audio.tick();
  EXPECT_EQ(audio.playing(c.sound), c.still_playing)
      << c.sound << " after " << c.frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingPlay,
    ::testing::Values(PlayCase{"click", false, 0, true}, PlayCase{"click", false, 2, true},
                      PlayCase{"click", false, 3, false}, PlayCase{"thud", false, 3, true},
                      PlayCase{"thud", false, 4, false}, PlayCase{"tick", false, 0, true},
                      PlayCase{"tick", false, 1, false}, PlayCase{"unknown", false, 0, true},
                      PlayCase{"unknown", false, 1, false}, PlayCase{"music", false, 3839, true},
                      PlayCase{"music", false, 3840, false}, PlayCase{"music", true, 100000, true},
                      PlayCase{"click", true, 100000, true}));

TEST(RecordingAudio, StopEndsLoopsAndOneShots) {
  RecordingAudio audio(kSounds);
  audio.play("music", true);
  audio.play("thud", false);
  audio.stop("music");
  audio.stop("thud");
  EXPECT_FALSE(audio.playing("music"));
  EXPECT_FALSE(audio.playing("thud"));
  audio.stop("never played");  // harmless
  EXPECT_FALSE(audio.playing("never played"));
}

TEST(RecordingAudio, CountsStartsButALoopThatPlaysGoesOn) {
  RecordingAudio audio(kSounds);
  audio.play("music", true);
  audio.play("music", true);  // already looping: not started again
  audio.play("click", false);
  audio.tick();
  audio.play("click", false);  // a one-shot starts every time
  EXPECT_EQ(audio.starts("music"), 1);
  EXPECT_EQ(audio.starts("click"), 2);
  EXPECT_EQ(audio.starts("thud"), 0);
  // Once stopped, the loop starts again.
  audio.stop("music");
  audio.play("music", true);
  EXPECT_EQ(audio.starts("music"), 2);
}

TEST(RecordingAudio, RestartingAOneShotHearsItsFullLength) {
  RecordingAudio audio(kSounds);
  audio.play("click", false);
  audio.tick();
  audio.tick();
  audio.play("click", false);  // one frame left of the first; three of the second
  audio.tick();
  audio.tick();
  EXPECT_TRUE(audio.playing("click"));
  audio.tick();
  EXPECT_FALSE(audio.playing("click"));
}

TEST(RecordingAudio, OnlyStartsAboveMasterZeroAreAudible) {
  RecordingAudio audio(kSounds);
  EXPECT_DOUBLE_EQ(audio.master(), 1);
  audio.play("click", false);
  audio.set_master(0);
  audio.play("thud", false);
  audio.play("music", true);
  audio.set_master(0.4);
  audio.play("tick", false);
  EXPECT_EQ(audio.audible_starts(), 2);
  EXPECT_DOUBLE_EQ(audio.master(), 0.4);
}

TEST(RecordingAudio, OwnVolumesAreKeptPerSoundUntilSetAgain) {
  RecordingAudio audio(kSounds);
  EXPECT_DOUBLE_EQ(audio.volume("click"), 1);  // default
  audio.set_volume("click", 0.25);
  audio.set_volume("music", 0.5);
  audio.play("click", false);  // starting keeps the volume
  for (int i = 0; i < 10; ++i) audio.tick();
  audio.set_master(0.3);  // the master is separate
  EXPECT_DOUBLE_EQ(audio.volume("click"), 0.25);
  EXPECT_DOUBLE_EQ(audio.volume("music"), 0.5);
  EXPECT_DOUBLE_EQ(audio.volume("thud"), 1);
  audio.set_volume("click", 0);
  EXPECT_DOUBLE_EQ(audio.volume("click"), 0);
  EXPECT_EQ(audio.starts("click"), 1);  // setting a volume is no start
}

}  // namespace
