#include "engine/key_layer.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

namespace {

[[nodiscard]] bool shift_held(const Input& in) {
  return in.key_down_now(key::lshift) || in.key_down_now(key::rshift);
}

// The pointer down at a point for one frame and up there the next.
[[nodiscard]] Gesture click_at(Vec2 at) {
  return {.steps = {PointerStep{at, true}, PointerStep{at, false}}, .count = 2};
}

[[nodiscard]] Vec2 centre_of(const Entity& e) {
  const Rect b = e.box();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

}  // namespace

const Focusable* KeyLayer::focusable_of(const Entity& e) const {
  for (const Focusable& f : def_->focusables) {
    if (f.kind == e.kind()) return &f;
  }
  return nullptr;
}

void KeyLayer::refresh_candidates(World& w) {
  candidates_.clear();
  for (const Focusable& f : def_->focusables) {
    w.for_each(f.kind, [this](Entity& e) {
      if (e.visible) candidates_.push_back(e.handle());
    });
  }
  if (candidates_.empty()) {
    focus_ = {};
    shown_ = false;
    return;
  }
  if (std::find(candidates_.begin(), candidates_.end(), focus_) == candidates_.end()) {
    focus_ = candidates_.front();
  }
}

void KeyLayer::move_focus(int by) {
  // The first key only shows where the focus is.
  if (!shown_) {
    shown_ = true;
    return;
  }
  const auto it = std::find(candidates_.begin(), candidates_.end(), focus_);
  const auto n = static_cast<std::ptrdiff_t>(candidates_.size());
  const std::ptrdiff_t at = it - candidates_.begin();
  focus_ = candidates_[static_cast<std::size_t>(((at + by) % n + n) % n)];
}

void KeyLayer::queue(const Gesture& g) {
  for (int i = 0; i < g.count && steps_.size() < kMaxSteps; ++i) {
    steps_.push_back(g.steps[static_cast<std::size_t>(i)]);
  }
}

Entity* KeyLayer::focused(World& w) const { return focus_.valid() ? w.get(focus_) : nullptr; }

void KeyLayer::take(World& w, int code) {
  Input& in = w.input();
  // One pointer: while a key holds it, other presses find it busy.
  const bool pointer_free = !hold_.has_value() && steps_.empty();
  for (const KeyBinding& b : def_->bindings) {
    if (b.code != code) continue;
    if (b.shifted && !shift_held(in)) continue;
    if (b.when != nullptr && !b.when(w)) continue;
    Entity* focus = focused(w);
    const Focusable* f = focus != nullptr ? focusable_of(*focus) : nullptr;
    switch (b.use) {
      case KeyUse::alias:
        in.route(code, b.alias);
        return;
      case KeyUse::hold:
      case KeyUse::press: {
        const std::optional<Vec2> at = b.where != nullptr ? b.where(w) : std::nullopt;
        if (!at) continue;
        if (pointer_free) {
          if (b.use == KeyUse::hold) {
            hold_ = Hold{code, b.where, *at, true};
          } else {
            queue(click_at(*at));
          }
        }
        in.route(code, 0);
        return;
      }
      case KeyUse::focus_next:
      case KeyUse::focus_previous:
        if (focus == nullptr) continue;
        move_focus(b.use == KeyUse::focus_next ? 1 : -1);
        in.route(code, 0);
        return;
      case KeyUse::focus_press:
        if (focus == nullptr || f == nullptr || (b.shown_focus && !shown_)) continue;
        shown_ = true;
        if (f->adjust == nullptr) {
          queue(click_at(centre_of(*focus)));
        }
        in.route(code, 0);
        return;
      case KeyUse::focus_lower:
      case KeyUse::focus_raise:
        if (f == nullptr || f->adjust == nullptr) continue;
        shown_ = true;
        if (pointer_free) queue(f->adjust(w, *focus, b.use == KeyUse::focus_raise ? 1 : -1));
        in.route(code, 0);
        return;
      case KeyUse::focus_modifier:
        if (focus == nullptr) continue;
        in.route(code, 0);
        return;
    }
  }
  in.route(code, code);
}

void KeyLayer::begin_frame(World& w) {
  if (def_ == nullptr) return;
  Input& in = w.input();
  // A player who reaches for the mouse or the screen no longer needs the focus shown.
  if (in.real_pointer_went_down()) shown_ = false;
  // A press or hold never reaches into the next scene: its release there
  // could land on whatever stands at that point.
  if (w.scene_index() != scene_) {
    scene_ = w.scene_index();
    if (hold_ || !steps_.empty() || down_last_) {
      hold_.reset();
      steps_.clear();
      down_last_ = false;
      in.drop_virtual_pointer();
    }
  }
  refresh_candidates(w);

  for_each_code(in.keys_went_down(), [&](int code) { take(w, code); });

  // A press needs the pointer up in the frame before: while a real pointer
  // has just let go, the layer's own waits a frame.
  if (!down_last_ && in.pointer_down()) {
    in.set_virtual_pointer(std::nullopt, false);
    return;
  }
  if (hold_) {
    Hold& h = *hold_;
    const std::optional<Vec2> at = h.where(w);
    if (at) h.at = *at;
    const bool still = at.has_value() && (h.fresh || in.key_down_now(h.code));
    h.fresh = false;
    in.set_virtual_pointer(h.at, still);
    down_last_ = still;
    if (!still) hold_.reset();
    return;
  }
  if (!steps_.empty()) {
    const PointerStep s = steps_.front();
    steps_.pop_front();
    in.set_virtual_pointer(s.at, s.down);
    down_last_ = s.down;
    return;
  }
  in.set_virtual_pointer(std::nullopt, false);
  down_last_ = false;
}

void KeyLayer::draw(World& w) const {
  if (def_ == nullptr || def_->draw_focus == nullptr || !shown_) return;
  if (Entity* e = focused(w); e != nullptr && e->alive() && e->active()) def_->draw_focus(w, *e);
}

}  // namespace engine
