// Sound effects and music by catalog name. Two backends: SDL_mixer for play,
// and a recording one for tests and the scenario console.
#pragma once

#include <string_view>

namespace engine {

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts the sound (once, or looping). Starting a looping sound that is
  // already playing lets it go on.
  virtual void play(std::string_view sound, bool loop) = 0;
  virtual void stop(std::string_view sound) = 0;
  [[nodiscard]] virtual bool playing(std::string_view sound) const = 0;
  // A sound's own volume (0..1), kept per sound until set again.
  virtual void set_volume(std::string_view sound, double volume) = 0;
  [[nodiscard]] virtual double volume(std::string_view sound) const = 0;
  // The master volume multiplies every sound, the music included.
  virtual void set_master(double volume) = 0;
  [[nodiscard]] virtual double master() const = 0;
  // Called by the world once per frame so that backends can keep time.
  virtual void tick() {}
};

}  // namespace engine
