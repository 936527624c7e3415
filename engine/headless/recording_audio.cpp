/*
 * Simulates playback as a frame countdown in one channel per sound name, created by the first play
 * or volume change. Play sets the countdown, tick lowers it, and playing tests it for nonzero, so
 * without tick a one-shot lasts until stop.
 */
#include "engine/headless/recording_audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The span does not own the catalog, so its entries must outlive this object.
RecordingAudio::RecordingAudio(std::span<const SoundInfo> sounds, double frames_per_second)
    : sounds_(sounds), fps_(frames_per_second) {}

void RecordingAudio::play(std::string_view sound, bool loop) {
  auto it = channels_.find(sound);
  if (it == channels_.end()) it = channels_.emplace(std::string(sound), Channel{}).first;
  Channel& c = it->second;
  // A looping sound that already plays goes on: that is no new start.
  if (loop && c.frames_left < 0) return;
  ++c.starts;
  // Only the master volume counts here; a sound whose own volume is 0 still adds one.
  if (master_ > 0) ++audible_starts_;
  if (loop) {
    c.frames_left = -1;
    return;
  }
  if (c.frames_left < 0) return;  // a one-shot over a loop: the loop plays on
  double seconds = 0;
  // A name not in the catalog keeps 0 seconds and so plays for one frame; 0.25 seconds at 60
  // frames per second gives 15.
  for (const SoundInfo& info : sounds_) {
    if (info.name == sound) seconds = info.seconds;
  }
  // Heard at least through the frame it was started in, even when shorter.
  c.frames_left = std::max({c.frames_left, std::ceil(seconds * fps_), 1.0});
}

// The channel stays, keeping its start count and volume.
void RecordingAudio::stop(std::string_view sound) {
  if (auto it = channels_.find(sound); it != channels_.end()) it->second.frames_left = 0;
}

bool RecordingAudio::playing(std::string_view sound) const {
  auto it = channels_.find(sound);
  return it != channels_.end() && it->second.frames_left != 0;
}

void RecordingAudio::set_volume(std::string_view sound, double volume) {
  auto it = channels_.find(sound);
  if (it == channels_.end()) it = channels_.emplace(std::string(sound), Channel{}).first;
  it->second.volume = volume;
}

double RecordingAudio::volume(std::string_view sound) const {
  auto it = channels_.find(sound);
  return it == channels_.end() ? 1.0 : it->second.volume;
}

void RecordingAudio::set_master(double volume) { master_ = volume; }

void RecordingAudio::tick() {
  for (auto& [name, c] : channels_) {
    // Loops are negative and skipped, so they last until stop.
    if (c.frames_left > 0) c.frames_left = std::max(0.0, c.frames_left - 1);
  }
}

int RecordingAudio::starts(std::string_view sound) const {
  auto it = channels_.find(sound);
  return it == channels_.end() ? 0 : it->second.starts;
}

}  // namespace engine
