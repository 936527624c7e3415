// Creating, destroying and changing the kind of entities, and the look-ups
// over them by handle and by kind.
#include <functional>
#include <memory>
#include <vector>

#include "engine/world.h"
#include "engine/world_impl.h"

namespace engine {

// The kind's create rule runs last, when the entity is already filed, listed and counted, so the
// rule can find it through the world.
Entity& World::create(KindId kind, double x, double y) {
  Impl& m = *impl_;
  std::uint32_t index;
  if (!m.free_slots.empty()) {
    index = m.free_slots.back();
    m.free_slots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m.slots.size());
    m.slots.emplace_back();
    m.generations.push_back(0);
  }
  m.slots[index] = std::make_unique<Entity>();
  Entity& e = *m.slots[index];
  // An unknown kind falls back to the default KindId, which keeps the look-ups below in range.
  e.kind_ = kind.value < kinds_->size() ? kind : KindId{};
  e.local_box_ = &kinds_->get(e.kind_).box;
  e.handle_ = {index, m.generations[index]};
  e.serial_ = m.next_serial++;
  e.x_ = x;
  e.y_ = y;
  e.xprevious_ = x;
  e.yprevious_ = y;
  e.sprite = m.kind_sprite[e.kind_.value];
  e.world_ = this;  // before filing: the box comes from the kind through the world
  m.file(e);
  m.all.push_back(&e);
  if (!m.active_dirty) m.active.push_back(&e);
  m.add_to_kind(e);
  m.count_in(e, +1);
  ++m.roster;
  if (Rule rule = kinds_->get(e.kind_).create) rule(*this, e);
  return e;
}

// The entity is marked dead before its rule runs, so a rule that destroys it again returns at
// once. The object is only queued in dead, not freed here, so pointers held by a running for_each
// stay readable.
void World::destroy(Entity& e) {
  if (!e.alive_) return;
  Impl& m = *impl_;
  m.count_in(e, -1);
  e.alive_ = false;
  m.unfile(e);
  m.dead.push_back(&e);
  if (Rule rule = kinds_->get(e.kind_).destroy) rule(*this, e);
}

void World::change_kind(Entity& e, KindId kind, bool events) {
  if (!e.alive_ || kind.value >= kinds_->size()) return;
  Impl& m = *impl_;
  if (events) {
    if (Rule rule = kinds_->get(e.kind_).destroy) rule(*this, e);
    // The destroy rule may itself have destroyed the entity, which has then already been uncounted
    // and unfiled.
    if (!e.alive_) return;
  }
  // The old kind's list and count are left while e.kind_ still names that kind.
  m.remove_from_kind(e);
  m.count_in(e, -1);
  e.kind_ = kind;
  e.local_box_ = &kinds_->get(kind).box;
  ++m.roster;
  m.count_in(e, +1);
  m.add_to_kind(e);
  e.sprite = m.kind_sprite[kind.value];
  // The new kind's box may cover other grid cells.
  m.refile(e);
  if (events) {
    if (Rule rule = kinds_->get(kind).create) rule(*this, e);
  }
}

Entity* World::get(Handle h) { return impl_->find(h); }

void World::reindex(Entity& e) {
  if (e.alive_) impl_->refile(e);
}

void World::for_each(const std::function<void(Entity&)>& fn) {
  // Walks a copy, because fn may create or destroy entities and so change the list. Entities
  // created meanwhile are not visited.
  const std::vector<Entity*> snapshot = impl_->all;
  for (Entity* e : snapshot) {
    if (e->alive_) fn(*e);
  }
}

void World::for_each(KindId kind, const std::function<void(Entity&)>& fn) {
  if (kind.value >= kinds_->size()) return;
  const std::vector<Entity*> snapshot = impl_->by_kind[kind.value];
  for (Entity* e : snapshot) {
    // An earlier call of fn may have changed this entity's kind since the copy was taken.
    if (Impl::live(e) && e->kind_ == kind) fn(*e);
  }
}

int World::count(KindId kind) const {
  return kind.value < kinds_->size() ? impl_->active_count[kind.value] : 0;
}

int World::count_frozen(KindId kind) const {
  return kind.value < kinds_->size() ? impl_->frozen_count[kind.value] : 0;
}

Entity* World::first(KindId kind) {
  if (kind.value >= kinds_->size() || impl_->active_count[kind.value] == 0) return nullptr;
  for (Entity* e : impl_->by_kind[kind.value]) {
    if (Impl::live(e)) return e;
  }
  return nullptr;
}

void World::destroy_all(KindId kind) {
  // Entities of this kind that a destroy rule creates during the walk survive it.
  for_each(kind, [this](Entity& e) { destroy(e); });
}

}  // namespace engine
