/*
 * Keeps the world's grid in step with an entity's position, and converts its velocity to and from
 * polar form, remembering the last direction set for use at rest.
 */
#include "engine/entity.h"

#include <cmath>

#include "engine/angle.h"
#include "engine/world.h"

namespace engine {

void Entity::set_position(double x, double y) {
  x_ = x;
  y_ = y;
  if (world_ != nullptr) world_->reindex(*this);
}

double Entity::speed() const { return portable::hypot(hspeed, vspeed); }

double Entity::direction() const {
  if (hspeed == 0 && vspeed == 0) return direction_;
  return angle::of(hspeed, vspeed);
}

void Entity::set_speed(double speed) { set_motion(speed, direction()); }

void Entity::set_direction(double degrees) { set_motion(this->speed(), degrees); }

void Entity::set_motion(double speed, double degrees) {
  direction_ = angle::normalized(degrees);
  hspeed = speed * angle::cos_deg(degrees);
  // Negated because y grows downward: speed 2 at 90 degrees gives vspeed -2.
  vspeed = -speed * angle::sin_deg(degrees);
}

}  // namespace engine
