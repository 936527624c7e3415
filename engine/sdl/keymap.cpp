/*
 * Translates SDL input into one space of integer codes in which 0 means no code. Letters, digits
 * and F1 to F12 are computed from their ranges, and other keys and the controller buttons are
 * looked up in tables. An axis takes two steps: axis_keys gives the codes of its two sides, and
 * axis_side tells which side is pushed. No state is kept here, so the caller has to store each
 * axis's last side and pass it back in.
 */
#include "engine/sdl/keymap.h"

#include <SDL2/SDL_gamecontroller.h>

#include <array>

#include "engine/input.h"

namespace engine::sdl {
namespace {

// Several keys may share a code, as Return and keypad Enter share 13, but a key listed twice would
// only ever yield its first row.
struct KeyCode {
  SDL_Keycode key;
  int code;
};

// Keys other than letters and digits, with their virtual-key codes. The main
// row's punctuation is where US keyboards have it; its + and - stand in for
// the keypad's on laptops (see the game's key table).
constexpr std::array kKeys = {
    KeyCode{SDLK_BACKSPACE, 8},     KeyCode{SDLK_TAB, 9},         KeyCode{SDLK_RETURN, 13},
    KeyCode{SDLK_KP_ENTER, 13},     KeyCode{SDLK_ESCAPE, 27},     KeyCode{SDLK_SPACE, 32},
    KeyCode{SDLK_PAGEUP, 33},       KeyCode{SDLK_PAGEDOWN, 34},   KeyCode{SDLK_END, 35},
    KeyCode{SDLK_HOME, 36},         KeyCode{SDLK_LEFT, 37},       KeyCode{SDLK_UP, 38},
    KeyCode{SDLK_RIGHT, 39},        KeyCode{SDLK_DOWN, 40},       KeyCode{SDLK_INSERT, 45},
    KeyCode{SDLK_DELETE, 46},       KeyCode{SDLK_KP_0, 96},       KeyCode{SDLK_KP_1, 97},
    KeyCode{SDLK_KP_2, 98},         KeyCode{SDLK_KP_3, 99},       KeyCode{SDLK_KP_4, 100},
    KeyCode{SDLK_KP_5, 101},        KeyCode{SDLK_KP_6, 102},      KeyCode{SDLK_KP_7, 103},
    KeyCode{SDLK_KP_8, 104},        KeyCode{SDLK_KP_9, 105},      KeyCode{SDLK_KP_MULTIPLY, 106},
    KeyCode{SDLK_KP_PLUS, 107},     KeyCode{SDLK_KP_MINUS, 109},  KeyCode{SDLK_KP_PERIOD, 110},
    KeyCode{SDLK_KP_DIVIDE, 111},   KeyCode{SDLK_LSHIFT, 160},    KeyCode{SDLK_RSHIFT, 161},
    KeyCode{SDLK_LCTRL, 162},       KeyCode{SDLK_RCTRL, 163},     KeyCode{SDLK_LALT, 164},
    KeyCode{SDLK_RALT, 165},        KeyCode{SDLK_SEMICOLON, 186}, KeyCode{SDLK_EQUALS, 187},
    KeyCode{SDLK_PLUS, 187},        KeyCode{SDLK_COMMA, 188},     KeyCode{SDLK_MINUS, 189},
    KeyCode{SDLK_PERIOD, 190},      KeyCode{SDLK_SLASH, 191},     KeyCode{SDLK_BACKQUOTE, 192},
    KeyCode{SDLK_LEFTBRACKET, 219}, KeyCode{SDLK_BACKSLASH, 220}, KeyCode{SDLK_RIGHTBRACKET, 221},
    KeyCode{SDLK_QUOTE, 222},
};

struct PadButton {
  SDL_GameControllerButton button;
  int code;
};

constexpr std::array kPadButtons = {
    PadButton{SDL_CONTROLLER_BUTTON_A, key::pad::a},
    PadButton{SDL_CONTROLLER_BUTTON_B, key::pad::b},
    PadButton{SDL_CONTROLLER_BUTTON_X, key::pad::x},
    PadButton{SDL_CONTROLLER_BUTTON_Y, key::pad::y},
    PadButton{SDL_CONTROLLER_BUTTON_BACK, key::pad::back},
    PadButton{SDL_CONTROLLER_BUTTON_START, key::pad::start},
    PadButton{SDL_CONTROLLER_BUTTON_LEFTSTICK, key::pad::left_stick_button},
    PadButton{SDL_CONTROLLER_BUTTON_RIGHTSTICK, key::pad::right_stick_button},
    PadButton{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, key::pad::left_shoulder},
    PadButton{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, key::pad::right_shoulder},
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_UP, key::pad::dpad_up},
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::pad::dpad_down},
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::pad::dpad_left},
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::pad::dpad_right},
};

}  // namespace

int virtual_key(SDL_Keycode key) {
  // SDL numbers letters by their lowercase characters, virtual-key codes by the uppercase ones:
  // SDLK_m is 12 past SDLK_a and gives 65 + 12 = 77.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  // F1 to F12 are consecutive in SDL, so F5 gives 112 + 4 = 116. F13 and up have no row in the
  // table either and end at 0.
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  for (const KeyCode& k : kKeys) {
    if (k.key == key) return k.code;
  }
  return 0;
}

int pad_button_code(int button) {
  for (const PadButton& b : kPadButtons) {
    if (b.button == button) return b.code;
  }
  return 0;
}

AxisKeys axis_keys(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return {key::pad::left_stick_left, key::pad::left_stick_right};
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL's vertical axes grow downwards, so the negative side is up.
      return {key::pad::left_stick_up, key::pad::left_stick_down};
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return {key::pad::right_stick_left, key::pad::right_stick_right};
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return {key::pad::right_stick_up, key::pad::right_stick_down};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // A trigger rests at 0 and only goes positive, so its negative side has no code.
      return {0, key::pad::left_trigger};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return {0, key::pad::right_trigger};
    default:
      return {0, 0};
  }
}

// Between the release and press thresholds the previous side stands. From rest, 10000 stays 0 and
// 20000 gives 1; back at 10000 it is still 1, and at 8000 it returns to 0.
int axis_side(int value, int side_before) {
  if (value <= -kAxisPress) return -1;
  if (value >= kAxisPress) return 1;
  if (value > -kAxisRelease && value < kAxisRelease) return 0;
  return side_before;
}

}  // namespace engine::sdl
