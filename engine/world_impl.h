// The world's private state: the entity store, its indexes and the grid they
// are filed in, and what a frame keeps between its phases. Only the world's
// own sources include this.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/spatial_grid.h"
#include "engine/world.h"

namespace engine {

struct World::Impl {
  // Entity storage: slots keep addresses stable; a slot's generation grows
  // each time it is freed so that old handles stop matching.
  std::vector<std::unique_ptr<Entity>> slots;
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> free_slots;

  std::vector<Entity*> all;     // the scene's entities in creation order (dead ones until swept)
  std::vector<Entity*> active;  // active ones in creation order, rebuilt when `active_dirty`
  bool active_dirty = false;
  std::vector<std::vector<Entity*>> by_kind;  // per kind, in creation order
  std::vector<int> active_count;
  std::vector<int> frozen_count;
  std::vector<Entity*> dead;  // destroyed, freed at the end of the frame
  std::vector<bool> swept_kinds;

  Grid grid;
  std::vector<int> kind_sprite;
  std::vector<int> frame_counts;
  int banner_font = -1;

  std::uint64_t next_serial = 1;
  std::uint32_t stamp = 0;
  bool in_frame = false;
  bool building = false;
  int pending_scene = -1;

  DrawList next_draw;          // the frame being drawn; becomes the world's draw list when complete
  std::vector<Entity*> phase;  // the entities a phase runs over
  // The active entities sorted by layer, which the draw and overlay passes run
  // over. Sorting a thousand blocks every frame costs more than a whole pass,
  // and from one frame to the next the list rarely changes, so the order is
  // kept while `roster` stands: it is bumped by everything that changes which
  // entities are active (create, freeze, wake, the sweep of the destroyed) or
  // the layer of one (change_kind). A destroyed entity left in the order
  // until its sweep is passed over as the passes pass over it in the phase.
  std::vector<Entity*> layered;
  std::uint64_t roster = 0;
  std::uint64_t layered_roster = UINT64_MAX;
  std::vector<std::pair<Entity*, Entity*>> pairs;
  // The collision pass's choice of side, by kind: seeks[a * kinds + b] is set
  // when entities of kind a look for those of kind b this frame, and
  // seeks_any[a] when they look for any.
  std::vector<std::uint8_t> seeks;
  std::vector<std::uint8_t> seeks_any;

  static bool live(const Entity* e) { return e->alive_ && e->active_; }
  static bool by_serial(const Entity* a, const Entity* b) { return a->serial() < b->serial(); }
  // Whether a rule asked for another scene, which cuts the frame short.
  [[nodiscard]] bool scene_pending() const { return pending_scene >= 0; }

  const std::vector<Entity*>& active_list() {
    if (active_dirty) {
      active.clear();
      for (Entity* e : all) {
        if (live(e)) active.push_back(e);
      }
      active_dirty = false;
    }
    return active;
  }

  // The earliest-created entity other than `self` whose box overlaps `box`,
  // among those `keep` accepts.
  template <class Keep>
  Entity* earliest_meeting(const Rect& box, const Entity& self, Keep keep) {
    Entity* best = nullptr;
    grid.visit(box, [&](Entity* c) {
      if (c != &self && keep(c) && (best == nullptr || c->serial_ < best->serial_) &&
          box.overlaps(c->box())) {
        best = c;
      }
      return false;
    });
    return best;
  }

  // The earliest-created entity whose box contains the point, among those
  // `keep` accepts.
  template <class Keep>
  Entity* earliest_at(double x, double y, Keep keep) {
    Entity* best = nullptr;
    grid.visit_point(x, y, [&](Entity* e) {
      if (keep(e) && (best == nullptr || e->serial_ < best->serial_) && e->box().contains(x, y)) {
        best = e;
      }
      return false;
    });
    return best;
  }

  // The entity a handle names while it is alive, else nullptr.
  [[nodiscard]] Entity* find(Handle h) const {
    if (!h.valid() || h.index >= slots.size()) return nullptr;
    Entity* e = slots[h.index].get();
    if (e == nullptr || e->handle_.generation != h.generation || !e->alive_) return nullptr;
    return e;
  }

  void take_phase() {
    const auto& list = active_list();
    phase.assign(list.begin(), list.end());
  }

  void file(Entity& e) {
    const Rect b = e.box();
    e.grid_x0_ = 0;
    e.grid_y0_ = 0;
    e.grid_x1_ = -1;
    e.grid_y1_ = -1;
    e.oversized_ = false;
    if (b.empty() || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    int x0, y0, x1, y1;
    Grid::span(b, x0, y0, x1, y1);
    if (x0 < 0 || y0 < 0 || x1 >= grid.cols || y1 >= grid.rows || x1 - x0 >= kMaxCellsPerAxis ||
        y1 - y0 >= kMaxCellsPerAxis) {
      // A frozen entity outside the grid (a laser bolt that flew off) stays
      // unfiled until it is woken: `oversized` is scanned by every query.
      if (!e.active_) return;
      e.oversized_ = true;
      grid.oversized.push_back(&e);
      return;
    }
    e.grid_x0_ = x0;
    e.grid_y0_ = y0;
    e.grid_x1_ = x1;
    e.grid_y1_ = y1;
    for (int cy = y0; cy <= y1; ++cy) {
      for (int cx = x0; cx <= x1; ++cx) grid.cell(cx, cy).push_back(&e);
    }
  }

  void unfile(Entity& e) {
    if (e.oversized_) {
      std::erase(grid.oversized, &e);
    } else {
      for (int cy = e.grid_y0_; cy <= e.grid_y1_; ++cy) {
        for (int cx = e.grid_x0_; cx <= e.grid_x1_; ++cx) {
          auto& c = grid.cell(cx, cy);
          auto it = std::find(c.begin(), c.end(), &e);
          if (it != c.end()) {
            *it = c.back();
            c.pop_back();
          }
        }
      }
    }
    e.grid_x1_ = -1;
    e.grid_y1_ = -1;
    e.oversized_ = false;
  }

  void refile(Entity& e) {
    const Rect b = e.box();
    if (!e.oversized_ && !b.empty() && std::isfinite(b.x) && std::isfinite(b.y)) {
      int x0, y0, x1, y1;
      Grid::span(b, x0, y0, x1, y1);
      if (x0 == e.grid_x0_ && y0 == e.grid_y0_ && x1 == e.grid_x1_ && y1 == e.grid_y1_) return;
    }
    unfile(e);
    file(e);
  }

  void add_to_kind(Entity& e) {
    auto& list = by_kind[e.kind_.value];
    if (list.empty() || list.back()->serial_ < e.serial_) {
      list.push_back(&e);
    } else {
      list.insert(std::lower_bound(list.begin(), list.end(), &e, by_serial), &e);
    }
  }

  void remove_from_kind(Entity& e) {
    auto& list = by_kind[e.kind_.value];
    auto it = std::lower_bound(list.begin(), list.end(), &e, by_serial);
    if (it != list.end() && *it == &e) list.erase(it);
  }

  void count_in(const Entity& e, int delta) {
    auto& counts = e.active_ ? active_count : frozen_count;
    counts[e.kind_.value] += delta;
  }

  // Frozen entities stay filed in the grid's cells (queries pass over them,
  // and the stones' support test looks for them), but one frozen outside the
  // grid leaves `oversized`, which every query scans, until it is woken.
  void set_active(Entity& e, bool on) {
    if (!e.alive_ || e.active_ == on) return;
    count_in(e, -1);
    e.active_ = on;
    count_in(e, +1);
    active_dirty = true;
    ++roster;
    if (on) {
      unfile(e);
      file(e);
    } else if (e.oversized_) {
      unfile(e);
    }
  }

  // Frees what was destroyed and sweeps it from the lists.
  void sweep() {
    if (dead.empty()) return;
    auto gone = [](const Entity* e) { return !e->alive_; };
    std::erase_if(all, gone);
    if (!active_dirty) std::erase_if(active, gone);
    // One pass over each kind that lost entities, so that clearing a whole
    // scene's worth in one frame stays linear.
    swept_kinds.assign(by_kind.size(), false);
    for (Entity* e : dead) swept_kinds[e->kind_.value] = true;
    for (std::size_t k = 0; k < by_kind.size(); ++k) {
      if (swept_kinds[k]) std::erase_if(by_kind[k], gone);
    }
    for (Entity* e : dead) release(*e);
    dead.clear();
    ++roster;
  }

  void release(Entity& e) {
    const std::uint32_t index = e.handle_.index;
    ++generations[index];
    free_slots.push_back(index);
    slots[index].reset();
  }

  void discard_all() {
    for (auto& slot : slots) {
      if (slot) {
        const std::uint32_t index = slot->handle_.index;
        ++generations[index];
        free_slots.push_back(index);
        slot.reset();
      }
    }
    all.clear();
    active.clear();
    active_dirty = false;
    for (auto& list : by_kind) list.clear();
    std::fill(active_count.begin(), active_count.end(), 0);
    std::fill(frozen_count.begin(), frozen_count.end(), 0);
    dead.clear();
    ++roster;
    for (auto& c : grid.cells) c.clear();
    grid.oversized.clear();
  }
};

}  // namespace engine
