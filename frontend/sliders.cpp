#include "frontend/sliders.h"

#include <array>
#include <string_view>

namespace frontend {

using core::Kind;
using engine::Entity;
using engine::World;

const Slider& slider_of(engine::KindId kind) {
  const Kind k = core::kind_of(kind);
  return k == kMusicSlider.track || k == kMusicSlider.knob || k == kMusicSlider.indicator
             ? kMusicSlider
             : kSoundSlider;
}

namespace {

bool pointer_on(World& w, const Entity& e) {
  const engine::Vec2 p = w.input().pointer_world();
  return e.box().contains(p.x, p.y);
}

// The frame in which the knob was last pressed: the knob's rule runs before
// the track's, and the track must not move a knob just set by a press.
constexpr int kPressedFrame = 0;
constexpr std::array<std::string_view, 1> kKnobFields = {"pressedFrame"};

// The track moves the knob only; the volume changes when the knob is pressed.
// In the frame of a press on the knob the knob stays where the press put it,
// so that it shows the volume the press set.
void track_update(World& w, Entity& e) {
  if (!w.input().pointer_held() || !pointer_on(w, e)) return;
  Entity* knob = w.first(slider_of(e.kind()).knob);
  if (knob == nullptr || knob->field(kPressedFrame) == static_cast<double>(w.frames())) return;
  knob->set_x(dragged_knob_x(w.input().pointer_world().x));
}

void knob_create(World& w, Entity& e) {
  const Slider& s = slider_of(e.kind());
  e.set_position(knob_x_for(core::state(w).*s.volume), s.row);
  e.field(kPressedFrame) = -1;
}

void knob_update(World& w, Entity& e) {
  if (!w.input().pointer_pressed() || !pointer_on(w, e)) return;
  const Slider& s = slider_of(e.kind());
  e.set_x(pressed_knob_x(e.x(), w.input().pointer_world().x));
  e.field(kPressedFrame) = static_cast<double>(w.frames());
  s.put(w, volume_at(e.x()));
}

void indicator_create(World&, Entity& e) {
  const Slider& s = slider_of(e.kind());
  e.set_position(s.indicator_at.x, s.indicator_at.y);
}

void indicator_update(World& w, Entity& e) {
  e.visible = core::state(w).*slider_of(e.kind()).volume > engine::kTolerance;
}

constexpr engine::Rect kTrackBox{0, 0, 72, 20};
constexpr engine::Rect kKnobBox{0, 0, 12, 20};
constexpr engine::Rect kIndicatorBox{0, 0, 12, 12};

// Each part shows the sprite of its own name.
void define_slider(engine::KindRegistry& registry, const Slider& s) {
  registry.define(
      s.track,
      engine::KindDef{.sprite = core::name_of(s.track), .box = kTrackBox, .update = track_update});
  registry.define(s.knob, engine::KindDef{.sprite = core::name_of(s.knob),
                                          .box = kKnobBox,
                                          .layer = 1,
                                          .create = knob_create,
                                          .update = knob_update,
                                          .fields = kKnobFields});
  registry.define(s.indicator, engine::KindDef{.sprite = core::name_of(s.indicator),
                                               .box = kIndicatorBox,
                                               .layer = 1,
                                               .create = indicator_create,
                                               .update = indicator_update});
}

}  // namespace

void define_slider_kinds(engine::KindRegistry& registry) {
  define_slider(registry, kMusicSlider);
  define_slider(registry, kSoundSlider);
}

}  // namespace frontend
