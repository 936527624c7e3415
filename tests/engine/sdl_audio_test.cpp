// The SDL_mixer backend on SDL's dummy audio driver: effects and music start
// and stop, own volumes are kept, and the music's heard volume is its own
// volume times the master, which SDL_mixer does not apply to music itself.
// Without a device the backend falls back to silence and keeps time.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/mixer_audio.h"
#include "tools/assetgen/ogg.h"

namespace {

using engine::SoundInfo;
using engine::sdl::MixerAudio;

constexpr std::array kSounds = {
    SoundInfo{"hum", false, 2.0}, SoundInfo{"drone", false, 2.0}, SoundInfo{"song", true, 2.0},
    SoundInfo{"absent", false, 0.1},  // no file for this one
};

// An OGG Vorbis file of a quiet square wave, as the game's sounds are.
void write_ogg(const std::filesystem::path& file, int channels, int rate, double seconds) {
  std::vector<float> wave(static_cast<std::size_t>(rate * seconds) * channels);
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = (i / channels / 50) % 2 ? 0.06f : -0.06f;
  const std::vector<std::uint8_t> ogg =
      assetgen::encode_ogg(wave, channels, rate, assetgen::kEffectQuality);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
}

class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("rockbore_audio_" + std::to_string(SDL_GetPerformanceCounter()));
    std::filesystem::create_directories(folder_ / "sounds");
    // Two seconds each: the effects mono, the music stereo.
    for (const char* name : {"hum", "drone"})
      write_ogg(folder_ / "sounds" / (std::string(name) + ".ogg"), 1, 22050, 2.0);
    write_ogg(folder_ / "sounds" / "song.ogg", 2, 22050, 2.0);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  static void use_driver(const char* name) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
  }
  std::filesystem::path folder_;
};

TEST_F(SdlAudio, EffectsPlayStopAndLoopOnce) {
  use_driver("dummy");
  MixerAudio audio(kSounds, folder_);
  ASSERT_FALSE(audio.silent());
  EXPECT_FALSE(audio.playing("hum"));
  audio.play("hum", false);
  EXPECT_TRUE(audio.playing("hum"));
  EXPECT_FALSE(audio.playing("drone"));
  audio.stop("hum");
  EXPECT_FALSE(audio.playing("hum"));

  audio.play("drone", true);
  audio.play("drone", true);  // goes on: still one channel
  audio.stop("drone");        // so one stop silences it
  EXPECT_FALSE(audio.playing("drone"));

  audio.play("absent", false);  // its file is missing: nothing plays, nothing breaks
  EXPECT_FALSE(audio.playing("absent"));
  EXPECT_FALSE(audio.playing("not in the catalog"));
}

// A thousand starts of one effect in a frame take one channel, not all of
// them; the next frame's start takes another.
TEST_F(SdlAudio, AnEffectStartedManyTimesInOneFrameSoundsOnce) {
  use_driver("dummy");
  MixerAudio audio(kSounds, folder_);
  ASSERT_FALSE(audio.silent());
  for (int i = 0; i < 1000; ++i) audio.play("hum", false);
  audio.play("drone", false);
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio.tick();
  audio.play("hum", false);
  EXPECT_EQ(Mix_Playing(-1), 3);
  // Stopped, it can start again in the same frame.
  audio.stop("hum");
  audio.play("hum", false);
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlAudio, MusicIsHeardAtItsOwnVolumeTimesTheMaster) {
  use_driver("dummy");
  MixerAudio audio(kSounds, folder_);
  ASSERT_FALSE(audio.silent());
  struct Step {
    const char* what;
    double master;  // < 0: left alone
    double own;     // < 0: left alone
    bool restart;   // stop and start the music again before checking
    int heard;      // SDL_mixer's music volume, 0..128
  };
  const Step steps[] = {
      {"full", -1, -1, false, 128},       {"master down", 0.5, -1, false, 64},
      {"own down", -1, 0.5, false, 32},   {"after a restart", -1, -1, true, 32},
      {"master silent", 0, -1, false, 0}, {"master back", 1, -1, true, 64},
      {"own up", -1, 1, false, 128},
  };
  audio.play("song", true);
  ASSERT_TRUE(audio.playing("song"));
  for (const Step& s : steps) {
    if (s.master >= 0) audio.set_master(s.master);
    if (s.own >= 0) audio.set_volume("song", s.own);
    if (s.restart) {
      audio.stop("song");
      EXPECT_FALSE(audio.playing("song")) << s.what;
      audio.play("song", true);
    }
    EXPECT_EQ(audio.mixer_music_volume(), s.heard) << s.what;
    EXPECT_TRUE(audio.playing("song")) << s.what;
  }
  EXPECT_DOUBLE_EQ(audio.volume("song"), 1);
  EXPECT_DOUBLE_EQ(audio.master(), 1);
}

TEST_F(SdlAudio, OwnVolumesAreKeptPerSound) {
  use_driver("dummy");
  MixerAudio audio(kSounds, folder_);
  EXPECT_DOUBLE_EQ(audio.volume("hum"), 1);
  audio.play("hum", false);
  audio.set_volume("hum", 0.25);
  audio.set_master(0.5);
  audio.play("hum", false);
  EXPECT_DOUBLE_EQ(audio.volume("hum"), 0.25);
  EXPECT_DOUBLE_EQ(audio.volume("drone"), 1);
  EXPECT_DOUBLE_EQ(audio.master(), 0.5);
}

TEST_F(SdlAudio, WithoutADeviceItPlaysOnInSilenceAndKeepsTime) {
  use_driver("no-such-driver");
  MixerAudio audio(kSounds, folder_, 60);
  ASSERT_TRUE(audio.silent());
  EXPECT_EQ(audio.mixer_music_volume(), -1);
  audio.play("hum", false);
  EXPECT_TRUE(audio.playing("hum"));
  for (int i = 0; i < 120; ++i) audio.tick();  // its two seconds
  EXPECT_FALSE(audio.playing("hum"));
  audio.play("song", true);
  audio.set_volume("song", 0.3);
  audio.set_master(0.2);
  EXPECT_TRUE(audio.playing("song"));
  EXPECT_DOUBLE_EQ(audio.volume("song"), 0.3);
  EXPECT_DOUBLE_EQ(audio.master(), 0.2);
}

}  // namespace
