#include "engine/sdl/keymap.h"

#include <array>

namespace engine::sdl {
namespace {

struct KeyCode {
  SDL_Keycode key;
  int code;
};

// Keys other than letters and digits, with their virtual-key codes.
constexpr std::array kKeys = {
    KeyCode{SDLK_BACKSPACE, 8},   KeyCode{SDLK_TAB, 9},        KeyCode{SDLK_RETURN, 13},
    KeyCode{SDLK_KP_ENTER, 13},   KeyCode{SDLK_ESCAPE, 27},    KeyCode{SDLK_SPACE, 32},
    KeyCode{SDLK_PAGEUP, 33},     KeyCode{SDLK_PAGEDOWN, 34},  KeyCode{SDLK_END, 35},
    KeyCode{SDLK_HOME, 36},       KeyCode{SDLK_LEFT, 37},      KeyCode{SDLK_UP, 38},
    KeyCode{SDLK_RIGHT, 39},      KeyCode{SDLK_DOWN, 40},      KeyCode{SDLK_INSERT, 45},
    KeyCode{SDLK_DELETE, 46},     KeyCode{SDLK_KP_0, 96},      KeyCode{SDLK_KP_1, 97},
    KeyCode{SDLK_KP_2, 98},       KeyCode{SDLK_KP_3, 99},      KeyCode{SDLK_KP_4, 100},
    KeyCode{SDLK_KP_5, 101},      KeyCode{SDLK_KP_6, 102},     KeyCode{SDLK_KP_7, 103},
    KeyCode{SDLK_KP_8, 104},      KeyCode{SDLK_KP_9, 105},     KeyCode{SDLK_KP_MULTIPLY, 106},
    KeyCode{SDLK_KP_PLUS, 107},   KeyCode{SDLK_KP_MINUS, 109}, KeyCode{SDLK_KP_PERIOD, 110},
    KeyCode{SDLK_KP_DIVIDE, 111}, KeyCode{SDLK_LSHIFT, 160},   KeyCode{SDLK_RSHIFT, 161},
    KeyCode{SDLK_LCTRL, 162},     KeyCode{SDLK_RCTRL, 163},    KeyCode{SDLK_LALT, 164},
    KeyCode{SDLK_RALT, 165},
};

}  // namespace

int virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  for (const KeyCode& k : kKeys) {
    if (k.key == key) return k.code;
  }
  return 0;
}

}  // namespace engine::sdl
