// The camera on the robot and the activation window around it. Only a band of
// the deep world around the view runs its rules; the always-active kinds run
// wherever they are.
#pragma once

#include <array>

#include "core/kinds.h"
#include "engine/world.h"

namespace player {

// How far beyond the view the activation window reaches, left and right, up and down.
inline constexpr double kWindowSide = 1200;
inline constexpr double kWindowAboveBelow = 600;
inline constexpr double kActivationPeriod = 90;

// Woken by every pass wherever they lie, in this order.
inline constexpr std::array kAlwaysActive = {
    core::Kind::hud_master, core::Kind::shop_specials_toolbar,
    core::Kind::bedrock,    core::Kind::top_day,
    core::Kind::cloud,      core::Kind::shop,
    core::Kind::home0,      core::Kind::tnt,
};

// The window for a view: the view grown by the margins above.
[[nodiscard]] engine::Rect activation_window(const engine::View& view);

// First steps of the robot's update: the view follows the robot, placed from
// the robot's position at the start of the update (the engine's follow rule
// then pulls the view up until the robot sits inside its borders).
void place_camera(engine::World& w, engine::Entity& robot);

// The robot's kActivationTimer: freeze what lies wholly outside the window (the robot
// excepted), wake what overlaps it and the always-active kinds, and arm the
// next pass.
void activation_pass(engine::World& w, engine::Entity& robot);

// Wakes what lies in the robot's column up to `depth` px under it. Between two
// passes a fast fall (up to 21.23 px a frame, some 1900 px in 90 frames) or a
// drop to contact (up to 1000 px) can outrun the window, which reaches only
// 765 px under the robot; frozen ground takes part in no collision, so the
// robot would sink through the floor of its own shaft into frozen rock.
void wake_below(engine::World& w, const engine::Entity& robot, double depth);

// Wakes what lies in the activation window of the view the follow rule is
// about to give the robot. A robot put back on the surface from deep down
// would otherwise stand among frozen blocks, unseen and untappable, until the
// next pass; the pass's own timer is left alone.
void wake_around_next_view(engine::World& w);

}  // namespace player
