#include "player/camera.h"

#include "player/robot.h"

namespace player {

engine::Rect activation_window(const engine::View& view) {
  return {view.left - kWindowSide, view.top - kWindowAboveBelow, view.width + 2 * kWindowSide,
          view.height + 2 * kWindowAboveBelow};
}

void place_camera(engine::World& w, engine::Entity& robot) {
  engine::View& view = w.view();
  view.follow = robot.handle();
  // Half the view's height, not its width: the follow rule recentres it.
  view.left = robot.x() - view.height / 2;
  view.top = robot.y() + view.height - 64;
}

void activation_pass(engine::World& w, engine::Entity& robot) {
  // The view the previous frame's follow rule left: the one last drawn.
  const engine::Rect window = activation_window(w.view());
  w.deactivate_outside(window, &robot);
  w.activate_region(window);
  for (core::Kind kind : kAlwaysActive) w.activate_kind(kind);
  robot.timers[kActivationTimer] = kActivationPeriod;
}

void wake_below(engine::World& w, const engine::Entity& robot, double depth) {
  const engine::Rect box = robot.box();
  if (depth > 0) w.activate_region({box.x, box.bottom(), box.w, depth});
}

void wake_around_next_view(engine::World& w) {
  w.activate_region(activation_window(w.followed_view()));
}

}  // namespace player
