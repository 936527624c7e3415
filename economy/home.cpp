#include "economy/home.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/kinds.h"
#include "core/sound.h"
#include "economy/upgrades.h"

namespace economy {

using core::Kind;

bool in_home_zone(double robot_x, double robot_y) {
  return robot_x > 950 && robot_x < 1150 && robot_y > 100 && robot_y < 153;
}

const HomeLevel& home_level(double stored) {
  return kHomeLevels[engine::index_of(stored - 1, kHomeLevels.size())];
}

std::optional<double> next_home_price(double stored) {
  if (effective_level(stored) >= kTopLevel) return std::nullopt;
  return home_level(stored).next_price;
}

namespace {

[[nodiscard]] bool robot_at_home(engine::World& w) {
  const engine::Entity* robot = w.first(Kind::player);
  return robot != nullptr && in_home_zone(robot->x(), robot->y());
}

// The frame shows the level; the sprite never animates by itself.
void home_create(engine::World&, engine::Entity& home) {
  home.frame = 0;
  home.anim_speed = 0;
}

void home_update(engine::World& w, engine::Entity& home) {
  auto& s = core::state(w);
  if (robot_at_home(w)) {
    // The sound goes by the fixed 100, not the maxima: above build or energy
    // level 1 the refill goes on silently up to the maximum.
    if (s.player_health < kHomeSoundBelow || s.player_energy < kHomeSoundBelow) {
      core::play_effect(w, "player_goes_home", 0.5);
    }
    const double amount = home_level(s.player_home).refill;
    (void)core::addHealth(s, amount);
    (void)core::addEnergy(s, amount);
  }
  // Level 1 leaves the frame as it is (0 from the creation rule).
  if (s.player_home >= 2) home.frame = home_level(s.player_home).frame;
}

// Money must stay above 0 after the purchase: at exactly the price nothing is
// bought, unlike the shop screens.
void home_pressed(engine::World& w, engine::Entity& home) {
  if (!robot_at_home(w)) return;
  auto& s = core::state(w);
  // The house shown is the one tapped: the frame, which level 1 leaves as it was.
  const engine::Rect tap = kHomeLevels[engine::index_of(home.frame, kHomeLevels.size())].tap;
  const engine::Vec2 p = w.input().pointer_world();
  if (!tap.contains(p.x - home.x(), p.y - home.y())) return;
  const auto price = next_home_price(s.player_home);
  if (!price || !(s.player_money - *price > engine::kTolerance)) return;
  s.player_money -= *price;
  s.player_home = effective_level(s.player_home) + 1;
}

// The prompt goes first so that the building's sprite covers it where they meet.
void home_draw(engine::World& w, engine::Entity& home) {
  auto& p = w.paint();
  if (robot_at_home(w) && next_home_price(core::state(w).player_home)) {
    p.set_font(w.font("font_game_turn_around"));
    p.set_color(engine::kWhite);
    p.set_align(engine::Align::left);
    p.text(home.x() + 10, home.y() + 15, "Click Home to Upgrade");
  }
  p.sprite(home.sprite, home.frame, home.x(), home.y());
}

}  // namespace

void define_home_kind(engine::KindRegistry& r) {
  // The box covers the houses above the robot's row (y 150 to 200).
  r.define(Kind::home0, {.sprite = "home0",
                         .box = kHomeBox,
                         .create = home_create,
                         .pointer_pressed = home_pressed,
                         .update = home_update,
                         .draw = home_draw});
}

}  // namespace economy
