#include "engine/input.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

bool in_range(int code) { return code >= 0 && code < Input::kCodes; }

// Whether `code` is set in `bits`; key::any asks whether any code is.
bool has(const std::bitset<Input::kCodes>& bits, int code) {
  if (code == key::any) return bits.any();
  return in_range(code) && bits[static_cast<std::size_t>(code)];
}

}  // namespace

Input::Input() {
  for (int c = 0; c < kCodes; ++c)
    route_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
}

void Input::uncoded_down(int id) {
  tell(InputCall::Op::uncoded_down, id);
  if (std::find(uncoded_.begin(), uncoded_.end(), id) != uncoded_.end()) return;
  uncoded_.push_back(id);
  uncoded_went_down_ = true;
}

void Input::uncoded_up(int id) {
  tell(InputCall::Op::uncoded_up, id);
  std::erase(uncoded_, id);
}

bool Input::key_down_now(int code) const {
  return in_range(code) && keyboard_[static_cast<std::size_t>(code)];
}

void Input::route(int code, int delivered) {
  if (!in_range(code)) return;
  route_[static_cast<std::size_t>(code)] =
      static_cast<std::uint8_t>(in_range(delivered) ? delivered : 0);
}

void Input::set_virtual_pointer(std::optional<Vec2> at, bool down) {
  virtual_at_ = at;
  virtual_down_ = at.has_value() && down;
}

void Input::drop_virtual_pointer() {
  virtual_at_.reset();
  virtual_down_ = false;
  virtual_dropped_ = true;
}

void Input::key_down(int code) {
  tell(InputCall::Op::key_down, code);
  if (!in_range(code)) return;
  // Key repeat from the keyboard is not a new press.
  if (!keyboard_[static_cast<std::size_t>(code)]) went_down_.set(static_cast<std::size_t>(code));
  keyboard_.set(static_cast<std::size_t>(code));
}

void Input::key_up(int code) {
  tell(InputCall::Op::key_up, code);
  if (!in_range(code)) return;
  keyboard_.reset(static_cast<std::size_t>(code));
}

void Input::touch_down(std::int64_t id, Vec2 screen) {
  tell(InputCall::Op::touch_down, id, screen);
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it != touches_.end()) {
    it->screen = screen;
  } else {
    touches_.push_back({id, screen});
  }
  pointer_went_down_ = true;
  taps_.push_back(screen);
}

void Input::touch_move(std::int64_t id, Vec2 screen) {
  tell(InputCall::Op::touch_move, id, screen);
  for (Touch& t : touches_) {
    if (t.id == id) t.screen = screen;
  }
}

void Input::touch_up(std::int64_t id) {
  tell(InputCall::Op::touch_up, id);
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) return;
  // The pointer stays where it was let go, so a release is judged at that point.
  if (it == touches_.begin()) hover_ = it->screen;
  touches_.erase(it);
}

void Input::hover(Vec2 screen) {
  tell(InputCall::Op::hover, 0, screen);
  hover_ = screen;
}

void Input::release_all() {
  tell(InputCall::Op::release_all);
  keyboard_.reset();
  went_down_.reset();
  uncoded_.clear();
  uncoded_went_down_ = false;
  touches_.clear();
  taps_.clear();
  pointer_went_down_ = false;
}

void Input::apply(const InputCall& call) {
  // A key id that does not fit an int names no key of this input: it changes nothing.
  const bool fits = call.id >= INT32_MIN && call.id <= INT32_MAX;
  const int key = fits ? static_cast<int>(call.id) : -1;
  switch (call.op) {
    case InputCall::Op::key_down:
      key_down(key);
      break;
    case InputCall::Op::key_up:
      key_up(key);
      break;
    case InputCall::Op::uncoded_down:
      if (fits) uncoded_down(key);
      break;
    case InputCall::Op::uncoded_up:
      if (fits) uncoded_up(key);
      break;
    case InputCall::Op::touch_down:
      touch_down(call.id, call.at);
      break;
    case InputCall::Op::touch_move:
      touch_move(call.id, call.at);
      break;
    case InputCall::Op::touch_up:
      touch_up(call.id);
      break;
    case InputCall::Op::hover:
      hover(call.at);
      break;
    case InputCall::Op::release_all:
      release_all();
      break;
  }
}

void Input::begin_frame(const Rect& view, Vec2 overlay) {
  before_ = now_;
  pointer_before_ = pointer_now_;

  // Regions act as their key while a touch lies inside; a tap that came and
  // went between two frames still presses it for one frame.
  std::bitset<kCodes> region_held;
  std::bitset<kCodes> region_tapped;
  for (const Region& r : regions_) {
    // A region bound to no key (code 0: the key variables were not yet assigned) sends nothing.
    if (r.code == 0 || !in_range(r.code)) continue;
    const auto code = static_cast<std::size_t>(r.code);
    for (const Touch& t : touches_) {
      if (r.rect.contains(t.screen.x * overlay.x, t.screen.y * overlay.y)) region_held.set(code);
    }
    for (const Vec2& p : taps_) {
      if (r.rect.contains(p.x * overlay.x, p.y * overlay.y)) region_tapped.set(code);
    }
  }
  // The keyboard as the rules see it: each key through its route, so a key
  // the layer has taken is not seen at all and an alias is seen as its code.
  std::bitset<kCodes> keys_held;
  std::bitset<kCodes> keys_down;
  for_each_code(keyboard_ | went_down_, [&](int code) {
    const auto c = static_cast<std::size_t>(code);
    const std::size_t to = route_[c];
    if (to == 0) return;
    if (keyboard_[c]) keys_held.set(to);
    if (went_down_[c]) keys_down.set(to);
  });
  if (!uncoded_.empty()) keys_held.set(key::uncoded);
  if (uncoded_went_down_) keys_down.set(key::uncoded);
  went_down_frame_ = keys_down | region_tapped;
  keyboard_now_ = keys_held | keys_down;
  now_ = keyboard_now_ | went_down_frame_ | region_held;
  went_down_.reset();
  uncoded_went_down_ = false;
  taps_.clear();

  const bool real = !touches_.empty() || pointer_went_down_;
  // A dropped pointer goes away without a release.
  if (virtual_dropped_ && !real) pointer_before_ = false;
  virtual_dropped_ = false;
  pointer_now_ = real || virtual_down_;
  pointer_went_down_frame_ = pointer_went_down_;
  pointer_went_down_ = false;
  // A press held over from an earlier scene stays so through the frame of its
  // release (a second touch meanwhile is part of it), and ends once the
  // pointer was up for a frame.
  if (held_over_ && !pointer_before_) held_over_ = false;

  if (!real && virtual_at_) {
    const Vec2 p = *virtual_at_;
    pointer_world_ = p;
    pointer_overlay_ = {view.w > 0 ? (p.x - view.x) / view.w * overlay.x : 0,
                        view.h > 0 ? (p.y - view.y) / view.h * overlay.y : 0};
    return;
  }
  const Vec2 s = touches_.empty() ? hover_ : touches_.front().screen;
  pointer_world_ = {view.x + s.x * view.w, view.y + s.y * view.h};
  pointer_overlay_ = {s.x * overlay.x, s.y * overlay.y};
}

bool Input::held(int code) const { return has(now_, code); }

bool Input::held_on_keyboard(int code) const { return has(keyboard_now_, code); }

bool Input::pressed(int code) const { return has(went_down_frame_ | (now_ & ~before_), code); }

bool Input::released(int code) const { return has(before_ & ~now_, code); }

int Input::add_region(Rect overlay_rect, int code) {
  const int handle = next_region_++;
  regions_.push_back({handle, overlay_rect, code});
  return handle;
}

void Input::remove_region(int handle) {
  std::erase_if(regions_, [handle](const Region& r) { return r.handle == handle; });
}

std::size_t Input::region_count() const { return regions_.size(); }

}  // namespace engine
