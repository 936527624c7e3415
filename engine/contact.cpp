// Solid contact and the collision rules: the pairs a frame's motion brought
// together, and the sweep that brings a mover to rest touching what stops it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/world.h"
#include "engine/world_impl.h"

namespace engine {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// When (as a fraction of the step d) a mover's interval [a0, a1) moving by d*t
// starts and stops overlapping the interval [b0, b1). False when it never does.
bool axis_times(double a0, double a1, double b0, double b1, double d, double& enter,
                double& leave) {
  if (d == 0) {
    if (a0 < b1 && b0 < a1) {
      enter = -kInf;
      leave = kInf;
      return true;
    }
    return false;
  }
  if (d > 0) {
    enter = (b0 - a1) / d;
    leave = (b1 - a0) / d;
  } else {
    enter = (b1 - a0) / d;
    leave = (b0 - a1) / d;
  }
  return true;
}

}  // namespace

void World::choose_seekers() {
  Impl& m = *impl_;
  const std::size_t n = kinds_->size();
  m.seeks.resize(n * n);
  m.seeks_any.assign(n, 0);
  for (std::size_t a = 0; a < n; ++a) {
    const int count_a = m.active_count[a];
    if (count_a == 0) continue;
    for (const KindId other : kinds_->partners(KindId(static_cast<std::uint16_t>(a)))) {
      const std::size_t b = other.value;
      const int count_b = m.active_count[b];
      const bool seeks = count_b > 0 && (count_a < count_b || (count_a == count_b && a <= b));
      m.seeks[a * n + b] = seeks ? 1 : 0;
      if (seeks) m.seeks_any[a] = 1;
    }
  }
}

bool World::collide() {
  Impl& m = *impl_;
  // Pairs are found at the positions reached by the motion step: every two
  // live entities of paired kinds whose boxes overlap, each pair once, ordered
  // by the earlier-created entity and then the later one. Which side finds a
  // pair does not change the pairs, so for two kinds the one with fewer active
  // entities looks around them (the robot for the blocks near it, not each of
  // a thousand blocks for the robot), the lower kind of two as many, and
  // within one kind the earlier-created entity.
  m.pairs.clear();
  m.take_phase();
  choose_seekers();
  const std::size_t kinds = kinds_->size();
  for (Entity* a : m.phase) {
    if (!Impl::live(a) || m.seeks_any[a->kind_.value] == 0) continue;
    const Rect box = a->box();
    if (box.empty()) continue;
    const std::uint8_t* seeks = &m.seeks[a->kind_.value * kinds];
    const std::uint32_t stamp = ++m.stamp;
    m.grid.visit(box, [&](Entity* b) {
      if (b->mark_ == stamp) return false;
      b->mark_ = stamp;
      if (b == a || !Impl::live(b) || !kinds_->paired(a->kind_, b->kind_)) return false;
      if (seeks[b->kind_.value] == 0) return false;  // found from b's side
      if (b->kind_ == a->kind_ && b->serial_ < a->serial_) return false;
      if (!box.overlaps(b->box())) return false;
      if (a->serial_ < b->serial_) {
        m.pairs.emplace_back(a, b);
      } else {
        m.pairs.emplace_back(b, a);
      }
      return false;
    });
  }
  std::sort(m.pairs.begin(), m.pairs.end(), [](const auto& p, const auto& q) {
    if (p.first->serial_ != q.first->serial_) return p.first->serial_ < q.first->serial_;
    return p.second->serial_ < q.second->serial_;
  });

  for (std::size_t i = 0; i < m.pairs.size(); ++i) {
    Entity& a = *m.pairs[i].first;
    Entity& b = *m.pairs[i].second;
    if (!Impl::live(&a) || !Impl::live(&b) || !a.box().overlaps(b.box())) continue;
    if (kinds_->get(a.kind_).solid || kinds_->get(b.kind_).solid) {
      // Both go back to where they stood before the motion step; each that
      // moved then goes on along its step as far as it can without overlapping
      // what stops it, so that it comes to rest touching it. Without that, a
      // mover put back a fraction of a pixel short of the ground finds no
      // ground below and falls into it again, frame after frame.
      const Vec2 tried_a{a.x_, a.y_};
      const Vec2 tried_b{b.x_, b.y_};
      a.set_position(a.xprevious_, a.yprevious_);
      b.set_position(b.xprevious_, b.yprevious_);
      advance_to_contact(a, tried_a);
      advance_to_contact(b, tried_b);
    }
    if (CollisionRule rule = kinds_->collision(a.kind_, b.kind_)) {
      rule(*this, a, b);
      if (m.pending_scene >= 0) return false;
    }
    if (!Impl::live(&a) || !Impl::live(&b)) continue;
    if (CollisionRule rule = kinds_->collision(b.kind_, a.kind_)) {
      rule(*this, b, a);
      if (m.pending_scene >= 0) return false;
    }
  }
  return true;
}

bool World::stops(const Entity& mover, const Entity& other) const {
  return kinds_->paired(mover.kind_, other.kind_) &&
         (kinds_->get(mover.kind_).solid || kinds_->get(other.kind_).solid);
}

void World::advance_to_contact(Entity& e, Vec2 tried, bool any_solid) {
  const double dx = tried.x - e.x_;
  const double dy = tried.y - e.y_;
  if (dx == 0 && dy == 0) return;
  const Rect from = e.box();
  if (from.empty()) {
    e.set_position(tried.x, tried.y);
    return;
  }
  const Rect local = kinds_->get(e.kind_).box;
  const double x0 = std::min(from.x, from.x + dx);
  const double y0 = std::min(from.y, from.y + dy);
  const Rect sweep{x0, y0, from.w + std::fabs(dx), from.h + std::fabs(dy)};

  double best = 1;
  bool exact_x = false;
  bool exact_y = false;
  double at_x = tried.x;
  double at_y = tried.y;
  impl_->grid.visit(sweep, [&](Entity* c) {
    if (c == &e || !Impl::live(c)) return false;
    if (any_solid ? !kinds_->get(c->kind_).solid : !stops(e, *c)) return false;
    const Rect o = c->box();
    if (o.empty()) return false;
    double ex, lx, ey, ly;
    if (!axis_times(from.x, from.right(), o.x, o.right(), dx, ex, lx)) return false;
    if (!axis_times(from.y, from.bottom(), o.y, o.bottom(), dy, ey, ly)) return false;
    const double enter = std::max(ex, ey);
    const double leave = std::min(lx, ly);
    if (enter >= leave || leave <= 0 || enter >= 1) return false;  // never met within the step
    const double t = std::max(enter, 0.0);
    if (t < best) {
      best = t;
      // The edge that meets is placed exactly on the other's edge.
      exact_x = enter > 0 && ex == enter;
      exact_y = enter > 0 && ey == enter;
      if (exact_x) at_x = dx > 0 ? o.x - (local.x + local.w) : o.right() - local.x;
      if (exact_y) at_y = dy > 0 ? o.y - (local.y + local.h) : o.bottom() - local.y;
    }
    return false;
  });
  if (best >= 1) {
    e.set_position(tried.x, tried.y);
    return;
  }
  const double nx = exact_x ? at_x : (dx == 0 ? e.x_ : e.x_ + best * dx);
  const double ny = exact_y ? at_y : (dy == 0 ? e.y_ : e.y_ + best * dy);
  e.set_position(nx, ny);
}

}  // namespace engine
