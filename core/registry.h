// The table of every kind's rules and the list of scenes.
#pragma once

#include <span>

#include "core/scenes.h"
#include "engine/kind.h"
#include "engine/world.h"

namespace core {

// Every kind of the game with its rules, built once.
[[nodiscard]] const engine::KindRegistry& kinds();
// The scenes in their numbered order (core/scenes.h): menu_main 0,
// menu_options 1, room_default 2.
[[nodiscard]] std::span<const engine::SceneDef> scenes();

}  // namespace core
