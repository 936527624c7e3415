// Starting sound effects at their own volume: every effect is started and then
// given the own volume soundVolume × its factor.
#pragma once

#include <string_view>

#include "core/game_state.h"
#include "engine/world.h"

namespace core {

inline void play_effect(engine::World& w, std::string_view sound, double factor) {
  w.audio().play(sound, false);
  w.audio().set_volume(sound, state(w).soundVolume * factor);
}

}  // namespace core
