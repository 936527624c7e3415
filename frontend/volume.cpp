#include "frontend/volume.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/identity.h"
#include "persistence/save.h"

namespace frontend {

namespace {

constexpr std::string_view kSection = "Settings";
constexpr double kSelectionVolume = 0.25;

double read_setting(engine::World& w, std::string_view key) {
  if (!persistence::save_exists(w)) return 1;
  const engine::IniFile file = w.storage().open(core::kSaveFile);
  const double value = file.read_real(kSection, key, 1);
  // Written this way round so that a NaN fails the test and reads as 1 too. A
  // rounding error past either end is the end itself, not out of range.
  if (!(value >= -engine::kTolerance && value <= 1 + engine::kTolerance)) return 1;
  return std::clamp(value, 0.0, 1.0);
}

void write_setting(engine::World& w, std::string_view key, double value) {
  // Opening a missing file would create it on close: a slider must not start a save.
  if (!persistence::save_exists(w)) return;
  engine::IniFile file = w.storage().open(core::kSaveFile);
  file.write_real(kSection, key, value);
  file.close();
}

}  // namespace

double getSavedMusicVolume(engine::World& w) {
  return core::state(w).musicVolume = read_setting(w, "musicVolume");
}

double getSavedSoundVolume(engine::World& w) {
  return core::state(w).soundVolume = read_setting(w, "soundVolume");
}

void putSavedMusicVolume(engine::World& w, double volume) {
  core::state(w).musicVolume = volume;
  w.audio().set_volume(kMusic, volume);
  write_setting(w, "musicVolume", volume);
}

void putSavedSoundVolume(engine::World& w, double volume) {
  core::state(w).soundVolume = volume;
  write_setting(w, "soundVolume", volume);
}

void play_selection_sound(engine::World& w) {
  w.audio().play(kSelectionSound, false);
  w.audio().set_volume(kSelectionSound, kSelectionVolume);
}

}  // namespace frontend
