// Freezing and waking entities: frozen ones run nothing and are seen by no
// query until they are woken.
#include "engine/world.h"
#include "engine/world_impl.h"

namespace engine {

namespace {

// Whether the rectangle counts as meeting the entity for activation: boxes by
// overlap, point boxes by their position.
bool meets_for_activation(const Entity& e, const Rect& r) {
  const Rect b = e.box();
  if (b.empty()) return r.contains(e.x(), e.y());
  return b.overlaps(r);
}

}  // namespace

void World::deactivate_outside(const Rect& r, const Entity* except) {
  for (Entity* e : impl_->all) {
    if (e != except && e->alive_ && e->active_ && !meets_for_activation(*e, r)) {
      impl_->set_active(*e, false);
    }
  }
}

void World::activate_region(const Rect& r) {
  for (Entity* e : impl_->all) {
    if (e->alive_ && !e->active_ && meets_for_activation(*e, r)) impl_->set_active(*e, true);
  }
}

void World::activate_kind(KindId kind) {
  if (kind.value >= kinds_->size()) return;
  for (Entity* e : impl_->by_kind[kind.value]) impl_->set_active(*e, true);
}

void World::activate_all() {
  for (Entity* e : impl_->all) impl_->set_active(*e, true);
}

}  // namespace engine
