// Keys by Windows virtual-key code, the pointer (left mouse button or a touch)
// and on-screen key regions. Backends feed raw events between frames; the
// world calls begin_frame() at the start of each frame, after which the
// "pressed this frame" and "released this frame" answers hold for that frame.
// Before that the key layer (key_layer.h) may take keyboard keys for the
// pointer or give them another code; the rules then see only the result.
#pragma once

#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <optional>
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
inline constexpr int lshift = 160;
inline constexpr int rshift = 161;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int oem_plus = 187;   // the main row's = and + key
inline constexpr int oem_minus = 189;  // the main row's - key
// A gamepad's buttons and stick directions, by the codes the same key space
// gives them (195 to 218).
namespace pad {
inline constexpr int a = 195;
inline constexpr int b = 196;
inline constexpr int x = 197;
inline constexpr int y = 198;
inline constexpr int right_shoulder = 199;
inline constexpr int left_shoulder = 200;
inline constexpr int left_trigger = 201;
inline constexpr int right_trigger = 202;
inline constexpr int dpad_up = 203;
inline constexpr int dpad_down = 204;
inline constexpr int dpad_left = 205;
inline constexpr int dpad_right = 206;
inline constexpr int start = 207;
inline constexpr int back = 208;
inline constexpr int left_stick_button = 209;
inline constexpr int right_stick_button = 210;
inline constexpr int left_stick_up = 211;
inline constexpr int left_stick_down = 212;
inline constexpr int left_stick_right = 213;
inline constexpr int left_stick_left = 214;
inline constexpr int right_stick_up = 215;
inline constexpr int right_stick_down = 216;
inline constexpr int right_stick_right = 217;
inline constexpr int right_stick_left = 218;
}  // namespace pad
// Where a key with no code of its own is held: it counts for "any key" only.
inline constexpr int uncoded = 255;
inline constexpr int letter(char c) { return c >= 'a' ? c - 'a' + 65 : c; }
}  // namespace key

// One call that fed the input, as a replay stores it and plays it back.
struct InputCall {
  enum class Op : std::uint8_t {
    key_down,
    key_up,
    uncoded_down,
    uncoded_up,
    touch_down,
    touch_move,
    touch_up,
    hover,
    release_all,
  };
  Op op = Op::key_down;
  std::int64_t id = 0;  // the key code, the uncoded key's id or the touch's id
  Vec2 at{};            // touch_down, touch_move and hover
};

// Told of every call that feeds the input, in the order they are made.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void called(const InputCall& call) = 0;
};

class Input {
 public:
  Input();
  static constexpr int kCodes = 256;
  static constexpr int kMouse = -1;  // touch id of the mouse

  // --- Fed by backends and the scenario console, between frames.
  void key_down(int code);
  void key_up(int code);
  // A key that has no code of its own, by an id of the backend's (its scan
  // code): it counts for "any key" and nothing else.
  void uncoded_down(int id);
  void uncoded_up(int id);
  // A touch or the mouse button at a point given as a fraction (0..1) of the
  // game screen (the area where the view and the overlay are drawn).
  void touch_down(std::int64_t id, Vec2 screen);
  void touch_move(std::int64_t id, Vec2 screen);
  void touch_up(std::int64_t id);
  // The pointer's place while no button is down (mouse motion).
  void hover(Vec2 screen);
  // Forget every key and touch (focus lost).
  void release_all();
  // Makes the call again, as the backend made it.
  void apply(const InputCall& call);
  // Every feeding call above is told to `observer` (nullptr: none) before it acts.
  void set_observer(InputObserver* observer) { observer_ = observer; }

  // --- Run by the key layer (key_layer.h) at the start of each frame, before begin_frame.
  // The keyboard's keys (not the regions') that went down since the last frame, and those held.
  [[nodiscard]] const std::bitset<kCodes>& keys_went_down() const { return went_down_; }
  [[nodiscard]] bool key_down_now(int code) const;
  // What a keyboard key is delivered to the rules as while it stays down: its
  // own code, another code, or nothing (0): a key the layer has taken.
  void route(int code, int delivered);
  // The pointer the layer works for this frame, at a world point: down, or up
  // there (a release is judged where it happens); nullopt when it rests. It
  // feeds no key region. A real pointer, when down, comes first.
  void set_virtual_pointer(std::optional<Vec2> at, bool down);
  // Takes that pointer away without a release (the scene it acted in is gone).
  void drop_virtual_pointer();
  // Whether a real pointer (mouse or touch) went down since the last frame.
  [[nodiscard]] bool real_pointer_went_down() const { return pointer_went_down_; }

  // --- Run by the world at the start of each frame.
  // `view` maps the screen to world coordinates, `overlay` is the overlay size.
  void begin_frame(const Rect& view, Vec2 overlay);
  // --- Run by the world when it enters a scene. A pointer down now was
  // pressed in the scene that is gone: in the new one it presses, holds and
  // releases nothing until it is let go and pressed again, or its release
  // could act on whatever stands there. It still holds the key regions and
  // still gives the pointer's position.
  void scene_changed() { held_over_ = pointer_now_; }

  // --- Read by rules.
  // Code 1 stands for any key. A key counts as held while it is down on the
  // keyboard or while a touch (or the held mouse button) lies in a region bound to it.
  [[nodiscard]] bool held(int code) const;
  [[nodiscard]] bool pressed(int code) const;
  [[nodiscard]] bool released(int code) const;
  // Held on the keyboard itself this frame (a quick tap between frames too),
  // leaving out what the on-screen key regions send.
  [[nodiscard]] bool held_on_keyboard(int code) const;

  // A press held over from an earlier scene is none of these (see scene_changed).
  [[nodiscard]] bool pointer_held() const { return pointer_now_ && !held_over_; }
  [[nodiscard]] bool pointer_pressed() const {
    return pointer_now_ && !pointer_before_ && !held_over_;
  }
  [[nodiscard]] bool pointer_released() const {
    return !pointer_now_ && pointer_before_ && !held_over_;
  }
  // Whether the pointer is down this frame, also when held over from an earlier scene.
  [[nodiscard]] bool pointer_down() const { return pointer_now_; }
  // The pointer in world coordinates (through this frame's view) and in overlay coordinates.
  [[nodiscard]] Vec2 pointer_world() const { return pointer_world_; }
  [[nodiscard]] Vec2 pointer_overlay() const { return pointer_overlay_; }

  // On-screen key regions, in overlay coordinates. They belong to no scene and
  // stay until removed.
  [[nodiscard]] int add_region(Rect overlay_rect, int code);
  void remove_region(int handle);
  [[nodiscard]] std::size_t region_count() const;
  // Each region in the order they were added: fn(handle, rect, code).
  template <class Fn>
  void for_each_region(Fn&& fn) const {
    for (const Region& r : regions_) fn(r.handle, r.rect, r.code);
  }
  [[nodiscard]] int next_region_handle() const { return next_region_; }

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
  std::array<std::uint8_t, kCodes> route_{};  // 0: consumed; filled with each code's own at start
  std::vector<int> uncoded_;                  // ids of the uncoded keys held
  bool uncoded_went_down_ = false;
  std::optional<Vec2> virtual_at_;
  bool virtual_down_ = false;
  bool virtual_dropped_ = false;
  int next_region_ = 1;
  Vec2 hover_{0.5, 0.5};
  bool pointer_now_ = false;
  bool pointer_before_ = false;
  bool pointer_went_down_ = false;
  bool pointer_went_down_frame_ = false;
  bool held_over_ = false;  // the pointer down now was pressed in an earlier scene
  Vec2 pointer_world_{};
  Vec2 pointer_overlay_{};
  InputObserver* observer_ = nullptr;
  void tell(InputCall::Op op, std::int64_t id = 0, Vec2 at = {}) {
    if (observer_ != nullptr) observer_->called({op, id, at});
  }
};

// Calls fn(code) for each code set in `codes`, lowest first. It takes the
// codes 64 at a time and jumps from one set bit to the next, so that a frame
// with no key down, or a few, costs four word tests and not a test of each of
// the 256 codes.
template <class Fn>
void for_each_code(const std::bitset<Input::kCodes>& codes, Fn&& fn) {
  static_assert(Input::kCodes % 64 == 0);
  if (codes.none()) return;
  constexpr std::bitset<Input::kCodes> kWord{~0ULL};
  for (int base = 0; base < Input::kCodes; base += 64) {
    for (unsigned long long word = ((codes >> base) & kWord).to_ullong(); word != 0;
         word &= word - 1) {
      fn(base + std::countr_zero(word));
    }
  }
}

}  // namespace engine
