// One entity of the world: a position, a motion, a sprite, twelve countdown
// timers, hit points and the kind's own fields. Its rules come from its kind.
#pragma once

#include <array>
#include <cstdint>

#include "engine/geometry.h"
#include "engine/kind.h"

namespace engine {

// A reference to an entity that stays safe after the entity is gone: the
// generation tells a reused slot from the entity that once stood in it.
struct Handle {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  [[nodiscard]] constexpr bool valid() const { return index != UINT32_MAX; }
  friend constexpr bool operator==(Handle, Handle) = default;
};

class Entity {
 public:
  [[nodiscard]] KindId kind() const { return kind_; }
  [[nodiscard]] Handle handle() const { return handle_; }
  // Creation order across the whole run: lower means created earlier.
  [[nodiscard]] std::uint64_t serial() const { return serial_; }
  // False once destroyed: no query, count or rule sees it any more.
  [[nodiscard]] bool alive() const { return alive_; }
  // False while frozen by the activation pass.
  [[nodiscard]] bool active() const { return active_; }

  // Position: the top-left corner of the collision box's frame. Setting it
  // keeps the world's spatial grid up to date.
  [[nodiscard]] double x() const { return x_; }
  [[nodiscard]] double y() const { return y_; }
  void set_x(double x) { set_position(x, y_); }
  void set_y(double y) { set_position(x_, y); }
  void set_position(double x, double y);
  // Where the entity stood before the last motion step.
  [[nodiscard]] double xprevious() const { return xprevious_; }
  [[nodiscard]] double yprevious() const { return yprevious_; }

  // The collision box in world coordinates (the kind's box at the position).
  [[nodiscard]] Rect box() const {
    return {x_ + local_box_->x, y_ + local_box_->y, local_box_->w, local_box_->h};
  }

  // Motion. The velocity is held as horizontal and vertical speed; speed and
  // direction (degrees counter-clockwise, 0 right, 90 up; y grows downward)
  // are the same velocity in polar form.
  double hspeed = 0;
  double vspeed = 0;
  [[nodiscard]] double speed() const;
  [[nodiscard]] double direction() const;
  void set_speed(double speed);        // keeps the direction
  void set_direction(double degrees);  // keeps the speed and turns the velocity
  void set_motion(double speed, double degrees);
  double gravity = 0;
  double gravity_direction = 270;
  double friction = 0;  // taken off the speed by each motion step, never below 0

  // Drawing. The frame advances by anim_speed every frame and wraps after the
  // sprite's last frame.
  int sprite = -1;  // index into the catalog's sprites; -1 for none
  double frame = 0;
  double anim_speed = 1;
  double xscale = 1;
  double yscale = 1;
  Color tint = kWhite;
  double alpha = 1;
  bool visible = true;  // a hidden entity is not drawn but still collides and is found

  // Countdown timers: -1 is idle. Set to N, a timer fires N frames later.
  std::array<double, kTimers> timers{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  double hp = 0;
  double hp_max = 0;

  // The kind's own number fields, named by KindDef::fields.
  std::array<double, kMaxFields> fields{};
  [[nodiscard]] double& field(int i) { return fields[static_cast<std::size_t>(i)]; }
  [[nodiscard]] double field(int i) const { return fields[static_cast<std::size_t>(i)]; }

 private:
  // The box of an entity that no world made.
  static constexpr Rect kLooseBox = KindDef{}.box;
  friend class World;
  World* world_ = nullptr;
  KindId kind_;
  // The kind's box where the kind registry keeps it (one per kind, for the
  // registry's life, so it stays put), set with the kind: the box is asked
  // for in every query and every pass, and costs no look-up of the kind.
  const Rect* local_box_ = &kLooseBox;
  Handle handle_;
  std::uint64_t serial_ = 0;
  bool alive_ = true;
  bool active_ = true;
  double x_ = 0;
  double y_ = 0;
  double xprevious_ = 0;
  double yprevious_ = 0;
  // Cells of the spatial grid this entity is filed under (see World).
  std::int32_t grid_x0_ = 0, grid_y0_ = 0, grid_x1_ = -1, grid_y1_ = -1;
  bool oversized_ = false;
  // The direction kept while the velocity is zero, so that a speed set later
  // goes the way the entity last faced.
  double direction_ = 0;
  std::uint32_t mark_ = 0;  // stamp of the last grid query that met it (no duplicates)
};

}  // namespace engine
