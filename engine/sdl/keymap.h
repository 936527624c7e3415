// SDL keys as the Windows virtual-key codes the game's rules test.
#pragma once

#include <SDL2/SDL_keycode.h>

namespace engine::sdl {

// The virtual-key code of an SDL key, or 0 for a key the game has no code for.
// Letters and digits follow the keyboard layout (the key that types "m" is M).
[[nodiscard]] int virtual_key(SDL_Keycode key);

}  // namespace engine::sdl
