/*
 * Keeps an arrow with text on the inner side of the robot while its x is near either end of the
 * world. The robot's update decides through update_hints when a hint exists; once created, the
 * hint runs by itself, its two timers arming each other and its draw rule painting it.
 */
#include "player/hints.h"

#include <string_view>

#include "core/kinds.h"

namespace player {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

// In the order of kHintOriginX and kHintOriginY, which index these fields.
constexpr std::string_view kHintFields[] = {"origin_x", "origin_y"};
constexpr double kLowestY = 125;
constexpr int kHintLayer = 11;

void create_hint(World&, Entity& hint) {
  hint.timers[0] = kHintBlink;
  // With the robot at y 130 the hint is asked for at 115 and raised to 125. The origin is stored
  // afterwards, so timer 0 returns it to the raised height.
  if (hint.y() < kLowestY) hint.set_y(kLowestY);
  hint.field(kHintOriginX) = hint.x();
  hint.field(kHintOriginY) = hint.y();
  hint.visible = true;
}

void hint_timer(World&, Entity& hint, int timer) {
  if (timer == 0) {
    hint.visible = true;
    hint.set_position(hint.field(kHintOriginX), hint.field(kHintOriginY));
    hint.timers[1] = kHintBlink;
  } else if (timer == 1) {
    hint.visible = false;
    hint.timers[0] = kHintBlink;
  }
}

void draw_hint(World& w, Entity& hint, std::string_view sprite, double text_dx, double text_dy) {
  auto& paint = w.paint();
  paint.sprite(w.sprite(sprite), 0, hint.x(), hint.y());
  paint.set_font(w.font("font_game_turn_around"));
  paint.set_color(engine::kWhite);
  paint.set_align(engine::Align::left);
  paint.text(hint.x() + text_dx, hint.y() + text_dy, "Turn around");
}

void draw_arrow_left(World& w, Entity& hint) { draw_hint(w, hint, "arrow_left", 50, 52); }
void draw_arrow_right(World& w, Entity& hint) { draw_hint(w, hint, "arrow_right", 40, 57); }

// One hint kind: shown while `near` holds for the robot's x, created at the
// robot's position plus the offset.
void keep_hint(World& w, const Entity& robot, Kind kind, bool near, double dx) {
  if (!near) {
    w.destroy_all(kind);
  } else if (w.count(kind) == 0) {
    // Created only when none exists, so a hint stays where it first appeared instead of following
    // the robot.
    w.create(kind, robot.x() + dx, robot.y() - 15);
  }
}

}  // namespace

void update_hints(World& w, Entity& robot) {
  // At x 150 the hint appears at 235, at 1100 at 820; strictly between these limits both kinds are
  // removed.
  keep_hint(w, robot, Kind::arrow_right, robot.x() <= 150, 85);
  keep_hint(w, robot, Kind::arrow_left, robot.x() >= 1100, -280);
}

void define_hint_kinds(engine::KindRegistry& registry) {
  // A point box: the hints never stop the robot's drops to contact.
  const engine::KindDef base{
      .sprite = "",
      .box = {0, 0, 0, 0},
      .solid = false,
      .layer = kHintLayer,
      .create = create_hint,
      .timer = hint_timer,
      .fields = kHintFields,
  };
  engine::KindDef left = base;
  left.sprite = "arrow_left";
  left.draw = draw_arrow_left;
  engine::KindDef right = base;
  right.sprite = "arrow_right";
  right.draw = draw_arrow_right;
  registry.define(Kind::arrow_left, left);
  registry.define(Kind::arrow_right, right);
}

}  // namespace player
