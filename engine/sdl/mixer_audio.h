// Sound through SDL_mixer: effects as chunks on mixing channels, the one
// sound marked as music streamed as Mix_Music. SDL_mixer's master volume
// scales the channels only, so the music's heard volume (its own volume
// times the master) is set here by hand, after every start of the music and
// whenever either volume changes. An effect started several times in one frame
// is heard once: the copies would sound in step, only louder (clearing a scene
// starts the break sound of every block at once). Without an audio device the
// game plays on in silence, keeping time like the recording backend.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/catalog.h"
// Without a device the SDL backend plays through the recording one, which
// keeps the same time (what plays, for how long) without restating it here.
#include "engine/headless/recording_audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class MixerAudio final : public Audio {
 public:
  static constexpr int kChannels = 32;

  // Opens the default audio device and loads every sound file (sounds/<name>.ogg)
  // from `assets`. A device that cannot be opened is reported once on stderr; a sound file that
  // cannot be loaded likewise, and that sound stays silent.
  MixerAudio(std::span<const SoundInfo> sounds, const std::filesystem::path& assets,
             double frames_per_second = 60);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // True when no device could be opened and nothing is heard.
  [[nodiscard]] bool silent() const { return silence_ != nullptr; }

  void play(std::string_view sound, bool loop) override;
  void stop(std::string_view sound) override;
  [[nodiscard]] bool playing(std::string_view sound) const override;
  void set_volume(std::string_view sound, double volume) override;
  [[nodiscard]] double volume(std::string_view sound) const override;
  void set_master(double volume) override;
  [[nodiscard]] double master() const override { return master_; }
  void tick() override;

  // The music's volume as SDL_mixer holds it (0..128), for checking the
  // master scaling; -1 when silent.
  [[nodiscard]] int mixer_music_volume() const;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  struct MusicDeleter {
    void operator()(_Mix_Music* m) const;
  };
  struct Sound {
    bool music = false;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    std::unique_ptr<_Mix_Music, MusicDeleter> stream;
    int loop_channel = -1;  // the channel looping this effect, if any
    bool started_this_frame = false;
  };
  [[nodiscard]] const Sound* find(std::string_view name) const;
  [[nodiscard]] Sound* find(std::string_view name);
  [[nodiscard]] bool channel_plays(int channel, const Sound& s) const;
  void apply_music_volume();

  std::map<std::string, Sound, std::less<>> sounds_;
  std::map<std::string, double, std::less<>> volumes_;
  std::string music_;  // the name of the music, if the catalog has one
  double master_ = 1;
  bool opened_ = false;
  std::unique_ptr<RecordingAudio> silence_;
};

}  // namespace engine::sdl
