// The game's scenes by number and name. The number is the scene's place in the
// registry's list (core/registry.cpp) and what pausedRoom keeps; rules that
// change scenes or ask which one is running need only this, not the registry.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace core {

inline constexpr int kSceneMainMenu = 0;
inline constexpr int kSceneOptions = 1;
inline constexpr int kSceneGame = 2;

inline constexpr std::array<std::string_view, 3> kSceneNames = {"menu_main", "menu_options",
                                                                "room_default"};

[[nodiscard]] constexpr std::string_view scene_name(int number) {
  return kSceneNames[static_cast<std::size_t>(number)];
}

}  // namespace core
