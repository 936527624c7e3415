// Keys and gamepad buttons that stand in for the pointer, so that a game made
// of pointer rules can be played without one. The game gives a table of
// bindings; at the start of every frame, for each key that went down since the
// last one, the first binding of that key that applies decides what the key is
// for until it goes up again:
//   alias           the rules see another code instead;
//   hold            the pointer is held at the binding's point, asked again
//                   every frame so that it follows an entity, until the key
//                   goes up; it is then released there;
//   press           the pointer goes down at the point for one frame and up
//                   there the next;
//   focus_next,     the focus moves over the focusable entities on screen;
//   focus_previous
//   focus_press     the focused entity is pressed at the centre of its box;
//   focus_lower,    the focused entity's own gesture runs (a slider moves);
//   focus_raise
//   focus_modifier  the key is taken while anything can be focused (Shift,
//                   so that Shift+Tab is not a key of its own).
// A key taken for anything but an alias never reaches the rules as a key
// code; a key that no binding applies to stays itself. The pointer these
// actions make feeds no on-screen key region, and a real pointer that is down
// comes before it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine/entity.h"
#include "engine/geometry.h"
#include "engine/kind.h"

namespace engine {

class World;

enum class KeyUse : std::uint8_t {
  alias,
  hold,
  press,
  focus_next,
  focus_previous,
  focus_press,
  focus_lower,
  focus_raise,
  focus_modifier,
};

// Whether a binding applies now.
using WhenRule = bool (*)(World&);
// Where a hold or press acts, in world coordinates; none: the binding does not apply now.
using WhereRule = std::optional<Vec2> (*)(World&);

struct KeyBinding {
  int code = 0;
  KeyUse use = KeyUse::alias;
  int alias = 0;              // alias: the code the rules see
  WhenRule when = nullptr;    // nullptr: always
  WhereRule where = nullptr;  // hold and press
  bool shifted = false;       // applies only while a Shift key is held
  bool shown_focus = false;   // focus_press: only once the focus shows
};

// One frame of a scripted pointer: down at a point, or up there.
struct PointerStep {
  Vec2 at;
  bool down = true;
};
struct Gesture {
  std::array<PointerStep, 4> steps{};
  int count = 0;
};
// The gesture that moves a focused entity one step down (-1) or up (+1).
using AdjustRule = Gesture (*)(World&, Entity&, int direction);

struct Focusable {
  KindId kind;
  AdjustRule adjust = nullptr;  // set: the entity is adjusted, never pressed
};

struct KeyLayerDef {
  std::span<const KeyBinding> bindings;
  // In focus order; entities of one kind in creation order.
  std::span<const Focusable> focusables;
  // Draws the focus over the focused entity, last in the world pass, while it shows.
  Rule draw_focus = nullptr;
};

class KeyLayer {
 public:
  // Presses and gestures waiting beyond this are dropped.
  static constexpr std::size_t kMaxSteps = 16;

  void set_def(const KeyLayerDef* def) { def_ = def; }

  // Run by the world at the start of each frame, before the input's begin_frame.
  void begin_frame(World& w);

  // The focused entity (shown or not), or nullptr when nothing can be focused.
  [[nodiscard]] Entity* focused(World& w) const;
  [[nodiscard]] bool focus_shown() const { return shown_; }
  // Run by the world at the end of the world pass.
  void draw(World& w) const;

  // What the layer carries from one frame to the next, for a hash of the state.
  struct Hold {
    int code;
    WhereRule where;
    Vec2 at;
    bool fresh;  // started this frame: down at least once, even after a quick tap
  };
  [[nodiscard]] Handle focus_handle() const { return focus_; }
  [[nodiscard]] const std::optional<Hold>& hold() const { return hold_; }
  [[nodiscard]] const std::deque<PointerStep>& queued_steps() const { return steps_; }
  [[nodiscard]] bool pointer_was_down() const { return down_last_; }
  [[nodiscard]] int pointer_scene() const { return scene_; }

 private:
  [[nodiscard]] const Focusable* focusable_of(const Entity& e) const;
  void refresh_candidates(World& w);
  // Decides what a key that went down is for, and routes it.
  void take(World& w, int code);
  void move_focus(int by);
  void queue(const Gesture& g);

  const KeyLayerDef* def_ = nullptr;
  std::vector<Handle> candidates_;
  Handle focus_;
  bool shown_ = false;
  std::deque<PointerStep> steps_;
  std::optional<Hold> hold_;
  bool down_last_ = false;  // the layer's pointer was down in the last frame
  int scene_ = -1;          // the scene the layer's pointer acts in
};

}  // namespace engine
