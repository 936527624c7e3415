// SDL keys as the Windows virtual-key codes the game's rules test.
#pragma once

#include <SDL2/SDL_keycode.h>

namespace engine::sdl {

// The virtual-key code of an SDL key, or 0 for a key the game has no code for.
// Letters and digits follow the keyboard layout (the key that types "m" is M).
[[nodiscard]] int virtual_key(SDL_Keycode key);

// A game controller's button (SDL_GameControllerButton) as its code in the
// same key space (engine::key::pad), or 0.
[[nodiscard]] int pad_button_code(int button);

// The codes an axis (SDL_GameControllerAxis) sends when pushed to its negative
// and to its positive side; 0 where a side sends nothing (a trigger's).
struct AxisKeys {
  int negative;
  int positive;
};
[[nodiscard]] AxisKeys axis_keys(int axis);

// A stick counts as pushed past half way and as let go below a quarter, so a
// stick held near the line does not flicker between the two.
inline constexpr int kAxisPress = 16384;
inline constexpr int kAxisRelease = 8192;
// The side (-1, 0, 1) an axis is on at this value, given the side it was on.
[[nodiscard]] int axis_side(int value, int side_before);

}  // namespace engine::sdl
