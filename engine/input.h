// Keys by Windows virtual-key code, the pointer (left mouse button or a touch)
// and on-screen key regions. Backends feed raw events between frames; the
// world calls begin_frame() at the start of each frame, after which the
// "pressed this frame" and "released this frame" answers hold for that frame.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// Key codes the game tests (Windows virtual-key codes).
namespace key {
inline constexpr int any = 1;
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int left = 37;
inline constexpr int up = 38;
inline constexpr int right = 39;
inline constexpr int down = 40;
inline constexpr int insert = 45;
inline constexpr int numpad1 = 97;    // to numpad5 = 101
inline constexpr int add = 107;       // keypad +
inline constexpr int subtract = 109;  // keypad -
inline constexpr int rshift = 161;
inline constexpr int letter(char c) { return c >= 'a' ? c - 'a' + 65 : c; }
}  // namespace key

class Input {
 public:
  static constexpr int kCodes = 256;
  static constexpr int kMouse = -1;  // touch id of the mouse

  // --- Fed by backends and the scenario console, between frames.
  void key_down(int code);
  void key_up(int code);
  // A touch or the mouse button at a point given as a fraction (0..1) of the
  // game screen (the area where the view and the overlay are drawn).
  void touch_down(std::int64_t id, Vec2 screen);
  void touch_move(std::int64_t id, Vec2 screen);
  void touch_up(std::int64_t id);
  // The pointer's place while no button is down (mouse motion).
  void hover(Vec2 screen);
  // Forget every key and touch (focus lost).
  void release_all();

  // --- Run by the world at the start of each frame.
  // `view` maps the screen to world coordinates, `overlay` is the overlay size.
  void begin_frame(const Rect& view, Vec2 overlay);

  // --- Read by rules.
  // Code 1 stands for any key. A key counts as held while it is down on the
  // keyboard or while a touch (or the held mouse button) lies in a region bound to it.
  [[nodiscard]] bool held(int code) const;
  [[nodiscard]] bool pressed(int code) const;
  [[nodiscard]] bool released(int code) const;
  // Held on the keyboard itself this frame (a quick tap between frames too),
  // leaving out what the on-screen key regions send.
  [[nodiscard]] bool held_on_keyboard(int code) const;

  [[nodiscard]] bool pointer_held() const { return pointer_now_; }
  [[nodiscard]] bool pointer_pressed() const { return pointer_now_ && !pointer_before_; }
  [[nodiscard]] bool pointer_released() const { return !pointer_now_ && pointer_before_; }
  // The pointer in world coordinates (through this frame's view) and in overlay coordinates.
  [[nodiscard]] Vec2 pointer_world() const { return pointer_world_; }
  [[nodiscard]] Vec2 pointer_overlay() const { return pointer_overlay_; }

  // On-screen key regions, in overlay coordinates. They belong to no scene and
  // stay until removed.
  [[nodiscard]] int add_region(Rect overlay_rect, int code);
  void remove_region(int handle);
  [[nodiscard]] std::size_t region_count() const;

 private:
  struct Touch {
    std::int64_t id;
    Vec2 screen;
  };
  struct Region {
    int handle;
    Rect rect;
    int code;
  };
  std::bitset<kCodes> keyboard_;      // physical keys down now
  std::bitset<kCodes> now_;           // held this frame (keyboard or region)
  std::bitset<kCodes> keyboard_now_;  // held this frame on the keyboard
  std::bitset<kCodes> before_;        // held last frame
  std::bitset<kCodes> went_down_;     // went down since the last frame (even if already up again)
  std::bitset<kCodes> went_down_frame_;
  std::vector<Touch> touches_;
  std::vector<Vec2> taps_;  // where touches went down since the last frame (quick taps count too)
  std::vector<Region> regions_;
  int next_region_ = 1;
  Vec2 hover_{0.5, 0.5};
  bool pointer_now_ = false;
  bool pointer_before_ = false;
  bool pointer_went_down_ = false;
  bool pointer_went_down_frame_ = false;
  Vec2 pointer_world_{};
  Vec2 pointer_overlay_{};
};

}  // namespace engine
