// Queries over the active entities (points, boxes, places), and the moves
// built on them.
#include <algorithm>
#include <cmath>

#include "engine/angle.h"
#include "engine/world.h"
#include "engine/world_impl.h"

namespace engine {

// The four point queries differ in the test they hand to earliest_at; this one takes whatever
// Impl::live accepts.
Entity* World::at_point(double x, double y) { return impl_->earliest_at(x, y, Impl::live); }

Entity* World::at_point(double x, double y, KindId kind) {
  return impl_->earliest_at(x, y,
                            [kind](const Entity* e) { return Impl::live(e) && e->kind_ == kind; });
}

// The caller's test is reached after Impl::live has said yes, so counts is not asked about the
// kinds of other entities.
Entity* World::at_point_if(double x, double y, bool (*counts)(KindId)) {
  return impl_->earliest_at(
      x, y, [counts](const Entity* e) { return Impl::live(e) && counts(e->kind_); });
}

// Uses the box of e's kind as it would lie at (x, y), so e need not be there. Without the c != &e
// test a solid entity would be stopped by its own present place.
bool World::place_free(const Entity& e, double x, double y) {
  const Rect local = kinds_->get(e.kind_).box;
  const Rect box{x + local.x, y + local.y, local.w, local.h};
  const bool hit = impl_->grid.visit(box, [&](Entity* c) {
    return c != &e && Impl::live(c) && kinds_->get(c->kind_).solid && box.overlaps(c->box());
  });
  return !hit;
}

Entity* World::meeting(const Entity& e, double x, double y) {
  return impl_->earliest_meeting(kinds_->get(e.kind_).box.moved(x, y), e, Impl::live);
}

Entity* World::meeting(const Entity& e, double x, double y, KindId kind) {
  return impl_->earliest_meeting(kinds_->get(e.kind_).box.moved(x, y), e, [kind](const Entity* c) {
    return Impl::live(c) && c->kind_ == kind;
  });
}

// Asks for alive_ alone where the other two ask Impl::live, so entities that live turns away can
// still be met.
Entity* World::meeting_even_frozen(const Entity& e, double x, double y) {
  return impl_->earliest_meeting(kinds_->get(e.kind_).box.moved(x, y), e,
                                 [](const Entity* c) { return c->alive_; });
}

// On an axis, at most one of the two differences is positive; 0 covers overlap and touching. Spans
// 0 to 10 and 14 to 20 give -20 and 4, hence 4.
Vec2 World::apart(const Entity& a, const Entity& b) {
  const Rect p = a.box();
  const Rect q = b.box();
  return {std::max({0.0, p.x - q.right(), q.x - p.right()}),
          std::max({0.0, p.y - q.bottom(), q.y - p.bottom()})};
}

// Straight-line distance between the nearest edges or corners: 3 across and 4 down give 5,
// overlapping boxes 0.
double World::gap(const Entity& a, const Entity& b) {
  const Vec2 d = apart(a, b);
  return portable::hypot(d.x, d.y);
}

// Goes in steps of length 1 and stops before the first blocked one, so a max of 3.5 allows three
// steps and a max below 1 none.
void World::move_contact(Entity& e, double direction, double max, bool solid_only) {
  auto blocked = [&](double x, double y) {
    return solid_only ? !place_free(e, x, y) : meeting(e, x, y) != nullptr;
  };
  if (blocked(e.x_, e.y_)) return;
  const double dx = angle::cos_deg(direction);
  // Negated because y grows downwards: direction 90 has to lower y.
  const double dy = -angle::sin_deg(direction);
  for (double moved = 1; moved <= max; moved += 1) {
    const double nx = e.x_ + dx;
    const double ny = e.y_ + dy;
    if (blocked(nx, ny)) return;
    e.set_position(nx, ny);
  }
}

void World::move_to_touch(Entity& e, double dx, double dy) {
  advance_to_contact(e, {e.x_ + dx, e.y_ + dy}, true);
}

// std::round takes halves away from zero: 1.5 cells becomes 2, -1.5 becomes -2. An axis not asked
// for keeps its value.
void World::snap(Entity& e, bool x, bool y) {
  const double nx = x ? std::round(e.x_ / kCell) * kCell : e.x_;
  const double ny = y ? std::round(e.y_ / kCell) * kCell : e.y_;
  e.set_position(nx, ny);
}

// The direction is worked out once, from where e stands now.
void World::move_towards(Entity& e, double x, double y, double speed) {
  e.set_motion(speed, angle::of(x - e.x_, y - e.y_));
}

}  // namespace engine
