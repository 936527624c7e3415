// The two volume sliders of the options scene. Each has a track that the knob
// follows while the pointer is held on it, a knob that sets the volume when it
// is pressed, and an indicator lamp lit while the volume is above 0. The knob
// stands at x = volume × 52 + 256, from 256 (silent) to 308 (full).
#pragma once

#include "core/game_state.h"
#include "core/kinds.h"
#include "engine/geometry.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "frontend/volume.h"

namespace frontend {

inline constexpr double kKnobLeft = 256;
inline constexpr double kKnobRight = 308;
inline constexpr double kKnobSpan = kKnobRight - kKnobLeft;
// A press left of this drops the knob to silence; a press on a knob that
// stands left of it does the same.
inline constexpr double kKnobFloor = 265;
// A press right of this goes to full volume.
inline constexpr double kKnobTop = 307;
// Each track covers its knob's row from 250 to 322.
inline constexpr double kTrackLeft = 250;

struct Slider {
  core::Kind track;
  core::Kind knob;
  core::Kind indicator;
  double row;  // the knob's y, also the track's
  engine::Vec2 indicator_at;
  double core::GameState::*volume;
  void (*put)(engine::World&, double);
};

inline constexpr Slider kMusicSlider{.track = core::Kind::menu_options_music_toggle,
                                     .knob = core::Kind::menu_options_music_switch,
                                     .indicator = core::Kind::menu_options_music_indicator,
                                     .row = 152,
                                     .indicator_at = {225, 156},
                                     .volume = &core::GameState::musicVolume,
                                     .put = putSavedMusicVolume};
inline constexpr Slider kSoundSlider{.track = core::Kind::menu_options_sound_toggle,
                                     .knob = core::Kind::menu_options_sound_switch,
                                     .indicator = core::Kind::menu_options_sound_indicator,
                                     .row = 183,
                                     .indicator_at = {225, 188},
                                     .volume = &core::GameState::soundVolume,
                                     .put = putSavedSoundVolume};

// The slider a track, knob or indicator entity belongs to: every slider rule
// finds its slider by the kind of its entity.
[[nodiscard]] const Slider& slider_of(engine::KindId kind);

[[nodiscard]] constexpr double knob_x_for(double volume) { return volume * kKnobSpan + kKnobLeft; }
[[nodiscard]] constexpr double volume_at(double knob_x) { return (knob_x - kKnobLeft) / kKnobSpan; }

// Where the knob goes while the pointer drags along the track.
[[nodiscard]] constexpr double dragged_knob_x(double pointer_x) {
  if (pointer_x > kKnobRight) return kKnobRight;
  if (pointer_x < kKnobLeft) return kKnobLeft;
  return pointer_x;
}

// Where a press on the knob leaves it. A press thus sets 0, 1, or a volume from
// 9/52 up: to raise a silent slider the knob is first dragged past 265.
[[nodiscard]] constexpr double pressed_knob_x(double knob_x, double pointer_x) {
  if (pointer_x > kKnobRight || knob_x > kKnobRight) return kKnobRight;
  if (pointer_x < kKnobFloor || knob_x < kKnobFloor) return kKnobLeft;
  return pointer_x > kKnobTop ? kKnobRight : pointer_x;
}

void define_slider_kinds(engine::KindRegistry& registry);

}  // namespace frontend
