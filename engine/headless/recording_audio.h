// Audio that plays nothing and remembers everything: which sounds were
// started and how often, their own volumes and the master volume. A one-shot
// sound counts as playing for its catalog length in frames.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/catalog.h"

namespace engine {

class RecordingAudio final : public Audio {
 public:
  explicit RecordingAudio(std::span<const SoundInfo> sounds, double frames_per_second = 60);

  void play(std::string_view sound, bool loop) override;
  void stop(std::string_view sound) override;
  [[nodiscard]] bool playing(std::string_view sound) const override;
  void set_volume(std::string_view sound, double volume) override;
  [[nodiscard]] double volume(std::string_view sound) const override;
  void set_master(double volume) override;
  [[nodiscard]] double master() const override { return master_; }
  void tick() override;

  // How often the sound was started since this object was made.
  [[nodiscard]] int starts(std::string_view sound) const;
  // Starts of any sound heard at a master volume above 0.
  [[nodiscard]] int audible_starts() const { return audible_starts_; }

 private:
  struct Channel {
    int starts = 0;
    double volume = 1;
    double frames_left = 0;  // < 0: looping
  };
  std::span<const SoundInfo> sounds_;
  double fps_;
  std::map<std::string, Channel, std::less<>> channels_;
  double master_ = 1;
  int audible_starts_ = 0;
};

}  // namespace engine
