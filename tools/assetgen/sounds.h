// Every sound of the catalog, synthesised: short effects at 44100 Hz mono,
// and the music, a stereo loop that joins end to start without a seam.
#pragma once

#include <optional>
#include <string_view>

#include "tools/assetgen/synth.h"

namespace assetgen {

using SoundMakerFn = Sound (*)();

// The maker for a sound name, if there is one.
[[nodiscard]] std::optional<SoundMakerFn> find_sound_maker(std::string_view name);

// The background music; its length is a whole number of bars.
[[nodiscard]] Sound make_music();

}  // namespace assetgen
