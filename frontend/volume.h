// The two volume settings, musicVolume and soundVolume, each 0 to 1: read from
// and written to the "Settings" section of the save file, and applied to the
// audio.
#pragma once

#include <string_view>

#include "engine/world.h"

namespace frontend {

inline constexpr std::string_view kMusic = "sound_background_default";
inline constexpr std::string_view kSelectionSound = "menu_selection_made";

// Read "musicVolume" (or "soundVolume") of the save file with the default 1;
// without a save file the value is 1. A value outside 0..1, or one that is no
// number at all, reads as 1. The value is stored in the state record and returned.
double getSavedMusicVolume(engine::World& w);
double getSavedSoundVolume(engine::World& w);

// Set the volume in the state record and, only when the save file exists,
// write it to the file. The music's own volume follows its setting at once;
// a new sound volume is heard from the next effect on (no playing sound and
// not the master volume change).
void putSavedMusicVolume(engine::World& w, double volume);
void putSavedSoundVolume(engine::World& w, double volume);

// The menu buttons' click, always at the own volume 0.25 whatever soundVolume is.
void play_selection_sound(engine::World& w);

}  // namespace frontend
