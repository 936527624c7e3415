#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/angle.h"

namespace engine {

namespace {

constexpr double kCell = 50;
// Boxes spanning more cells than this on either axis are kept in a plain list
// instead of being filed in every cell they cover.
constexpr int kMaxCellsPerAxis = 4;
constexpr double kInf = std::numeric_limits<double>::infinity();

const SceneDef kNoScene{};

bool by_serial(const Entity* a, const Entity* b) { return a->serial() < b->serial(); }

// Whether the rectangle counts as meeting the entity for activation: boxes by
// overlap, point boxes by their position.
bool meets_for_activation(const Entity& e, const Rect& r) {
  const Rect b = e.box();
  if (b.empty()) return r.contains(e.x(), e.y());
  return b.overlaps(r);
}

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

// A uniform grid of 50 px cells over the scene. Every live entity with a box
// of some area is filed in the cells its box covers; boxes that are large or
// reach outside the scene go to `oversized`, which every query also scans
// (a frozen one of those is left out until it is woken).
struct Grid {
  int cols = 0;
  int rows = 0;
  std::vector<std::vector<Entity*>> cells;
  std::vector<Entity*> oversized;

  void reset(double width, double height) {
    cols = std::max(0, static_cast<int>(std::ceil(width / kCell)));
    rows = std::max(0, static_cast<int>(std::ceil(height / kCell)));
    cells.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), {});
    oversized.clear();
  }

  std::vector<Entity*>& cell(int cx, int cy) {
    return cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(cols) +
                 static_cast<std::size_t>(cx)];
  }

  // A cell number for a coordinate already divided by the cell size. Far-off
  // coordinates (a hand-edited save can hold 1e300) are held to a range that
  // the cast to int and the differences of two cell numbers cannot overflow;
  // such cells lie outside every scene anyway.
  static int cell_number(double v) {
    constexpr double kFar = 1 << 28;
    if (!(v > -kFar)) return -(1 << 28);  // NaN too
    if (v > kFar) return 1 << 28;
    return static_cast<int>(v);
  }

  // The cells a box covers (right and bottom edges excluded), unclamped.
  static void span(const Rect& r, int& x0, int& y0, int& x1, int& y1) {
    x0 = cell_number(std::floor(r.x / kCell));
    y0 = cell_number(std::floor(r.y / kCell));
    x1 = cell_number(std::ceil(r.right() / kCell)) - 1;
    y1 = cell_number(std::ceil(r.bottom() / kCell)) - 1;
  }

  // Calls f for every filed entity that may overlap r (with repeats when an
  // entity spans several cells). f returns true to stop.
  template <class F>
  bool visit(const Rect& r, F&& f) {
    if (!(r.w > 0 && r.h > 0) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
        !std::isfinite(r.w) || !std::isfinite(r.h)) {
      return false;
    }
    int x0, y0, x1, y1;
    span(r, x0, y0, x1, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, cols - 1);
    y1 = std::min(y1, rows - 1);
    for (int cy = y0; cy <= y1; ++cy) {
      for (int cx = x0; cx <= x1; ++cx) {
        for (Entity* e : cell(cx, cy)) {
          if (f(e)) return true;
        }
      }
    }
    for (Entity* e : oversized) {
      if (f(e)) return true;
    }
    return false;
  }

  template <class F>
  bool visit_point(double px, double py, F&& f) {
    if (std::isfinite(px) && std::isfinite(py)) {
      const int cx = cell_number(std::floor(px / kCell));
      const int cy = cell_number(std::floor(py / kCell));
      if (cx >= 0 && cy >= 0 && cx < cols && cy < rows) {
        for (Entity* e : cell(cx, cy)) {
          if (f(e)) return true;
        }
      }
    }
    for (Entity* e : oversized) {
      if (f(e)) return true;
    }
    return false;
  }
};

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
  std::vector<std::pair<Entity*, Entity*>> pairs;

  static bool live(const Entity* e) { return e->alive_ && e->active_; }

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
    for (auto& c : grid.cells) c.clear();
    grid.oversized.clear();
  }
};

World::World(const KindRegistry& kinds, Catalog catalog, std::span<const SceneDef> scenes,
             Services services)
    : impl_(std::make_unique<Impl>()), kinds_(&kinds), catalog_(catalog), services_(services) {
  scenes_ = scenes;
  services_.banner.set_overlay(overlay_);
  const std::size_t n = kinds.size();
  impl_->by_kind.resize(n);
  impl_->active_count.assign(n, 0);
  impl_->frozen_count.assign(n, 0);
  impl_->kind_sprite.resize(n, -1);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string_view name = kinds.get(KindId(static_cast<std::uint16_t>(k))).sprite;
    impl_->kind_sprite[k] = name.empty() ? -1 : catalog_.sprite(name);
  }
  for (const SpriteInfo& s : catalog_.sprites) impl_->frame_counts.push_back(s.frames);
  impl_->banner_font = catalog_.font("font_banner");
  painter_.set_frame_counts(&impl_->frame_counts);
}

World::~World() {
  // Destroy rules do not run when the world goes away with its scene.
  impl_->discard_all();
}

// ---- Scenes

int World::find_scene(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void World::goto_scene(std::string_view name) {
  const int index = find_scene(name);
  if (index >= 0) impl_->pending_scene = index;
}

void World::enter_scene(std::string_view name) {
  // Inside a frame or while a layout is being built the change must wait for
  // the running rule to finish.
  if (impl_->in_frame || impl_->building) {
    goto_scene(name);
    return;
  }
  const int index = find_scene(name);
  if (index < 0) return;
  impl_->pending_scene = index;
  apply_pending_scene();
}

void World::apply_pending_scene() {
  // A layout may itself ask for another scene; follow such requests a bounded
  // number of times so that two scenes naming each other cannot hang the game.
  for (int hops = 0; hops < 16 && impl_->pending_scene >= 0; ++hops) {
    const int index = impl_->pending_scene;
    impl_->pending_scene = -1;
    impl_->discard_all();
    services_.input.scene_changed();
    scene_ = index;
    const SceneDef& def = scenes_[static_cast<std::size_t>(index)];
    view_ = def.view;
    impl_->grid.reset(def.width, def.height);
    impl_->building = true;
    if (def.build != nullptr) def.build(*this);
    if (def.after_build != nullptr) def.after_build(*this);
    impl_->building = false;
  }
  impl_->pending_scene = -1;
}

const SceneDef& World::scene() const {
  if (scene_ < 0 || static_cast<std::size_t>(scene_) >= scenes_.size()) return kNoScene;
  return scenes_[static_cast<std::size_t>(scene_)];
}

// ---- Frames

void World::frame() {
  Impl& m = *impl_;
  if (m.pending_scene >= 0) apply_pending_scene();  // asked for between frames
  ++frames_;
  keys_.begin_frame(*this);
  services_.input.begin_frame(view_.rect(), overlay_);
  m.in_frame = true;
  const bool complete = run_phases();
  m.in_frame = false;
  painter_.set_target(nullptr);
  if (complete) {
    std::swap(draw_, m.next_draw);
  } else {
    apply_pending_scene();
  }
  m.sweep();
  services_.audio.tick();
}

bool World::run_phases() {
  Impl& m = *impl_;
  auto stop = [&m] { return m.pending_scene >= 0; };

  // 1. Countdown timers. All timers of an entity count first; those that ran
  // out then fire in order, unless an earlier rule of this frame set them again.
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e)) continue;
    std::uint32_t fired = 0;
    for (int i = 0; i < kTimers; ++i) {
      double& t = e->timers[static_cast<std::size_t>(i)];
      if (t > 0) {
        t -= 1;
        if (t <= 0) {
          t = -1;
          fired |= 1u << i;
        }
      }
    }
    for (int i = 0; i < kTimers && fired != 0; ++i) {
      if ((fired & (1u << i)) == 0) continue;
      if (!Impl::live(e)) break;
      if (e->timers[static_cast<std::size_t>(i)] != -1) continue;
      if (TimerRule rule = kinds_->get(e->kind_).timer) {
        rule(*this, *e, i);
        if (stop()) return false;
      }
    }
  }

  // 2. Key rules.
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e)) continue;
    if (Rule rule = kinds_->get(e->kind_).key) {
      rule(*this, *e);
      if (stop()) return false;
    }
  }

  // 3. Pointer rules, over the entity's box at the pointer's world position.
  m.take_phase();
  {
    const Input& in = services_.input;
    const Vec2 p = in.pointer_world();
    const bool pressed = in.pointer_pressed();
    const bool held = in.pointer_held();
    const bool released = in.pointer_released();
    if (pressed || held || released) {
      for (Entity* e : m.phase) {
        if (!Impl::live(e)) continue;
        const KindDef& def = kinds_->get(e->kind_);
        if (def.pointer_pressed == nullptr && def.pointer_held == nullptr &&
            def.pointer_released == nullptr) {
          continue;
        }
        if (!e->box().contains(p.x, p.y)) continue;
        // Pressed, held, released: the kind may change in an earlier step, so
        // each step looks up the current table.
        const bool on[3] = {pressed, held, released};
        for (int s = 0; s < 3; ++s) {
          if (!on[s] || !Impl::live(e)) continue;
          const KindDef& now = kinds_->get(e->kind_);
          const Rule rule = s == 0   ? now.pointer_pressed
                            : s == 1 ? now.pointer_held
                                     : now.pointer_released;
          if (rule == nullptr) continue;
          rule(*this, *e);
          if (stop()) return false;
        }
      }
    }
  }

  // 4. Update rules.
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e)) continue;
    if (Rule rule = kinds_->get(e->kind_).update) {
      rule(*this, *e);
      if (stop()) return false;
    }
  }

  // 5. The motion step: friction, then gravity, then the move.
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e)) continue;
    step_motion(*e);
  }

  // 6. Solid contact and collision rules.
  if (!collide()) return false;

  // 7. The view follows; sprite frames advance.
  follow_view();
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e) || e->anim_speed == 0) continue;
    e->frame += e->anim_speed;
    const int frames = sprite_frames(e->sprite);
    if (frames > 0 && (e->frame >= frames || e->frame < 0)) {
      // One lap past the end is the common case; the subtraction is exact there.
      if (e->frame >= frames && e->frame < 2.0 * frames) {
        e->frame -= frames;
      } else {
        e->frame = std::fmod(e->frame, static_cast<double>(frames));
      }
      if (e->frame < 0) e->frame += frames;
    }
  }

  // 8. The draw pass, then the overlay pass: layer by layer, in creation order.
  m.next_draw.clear();
  m.take_phase();
  const auto by_layer = [this](const Entity* a, const Entity* b) {
    return kinds_->get(a->kind_).layer < kinds_->get(b->kind_).layer;
  };
  if (!std::is_sorted(m.phase.begin(), m.phase.end(), by_layer)) {
    std::stable_sort(m.phase.begin(), m.phase.end(), by_layer);
  }
  m.next_draw.view = view_.rect();
  m.next_draw.overlay_size = overlay_;
  m.next_draw.background = scene().background;
  painter_.set_target(&m.next_draw.world);
  for (Entity* e : m.phase) {
    if (!Impl::live(e) || !e->visible) continue;
    if (Rule rule = kinds_->get(e->kind_).draw) {
      rule(*this, *e);
      if (stop()) return false;
    } else if (e->sprite >= 0) {
      painter_.sprite(e->sprite, e->frame, e->x_, e->y_, e->xscale, e->yscale, e->tint, e->alpha);
    }
  }
  keys_.draw(*this);
  painter_.set_target(&m.next_draw.overlay);
  for (Entity* e : m.phase) {
    if (!Impl::live(e) || !e->visible) continue;
    if (Rule rule = kinds_->get(e->kind_).draw_overlay) {
      rule(*this, *e);
      if (stop()) return false;
    }
  }
  if (services_.banner.shown()) services_.banner.draw(painter_, m.banner_font);
  return true;
}

void World::step_motion(Entity& e) {
  e.xprevious_ = e.x_;
  e.yprevious_ = e.y_;
  if (e.friction != 0) {
    const double s = e.speed();
    if (s > 0) {
      const double slowed = std::max(0.0, s - e.friction);
      if (slowed == 0) {
        e.direction_ = e.direction();
        e.hspeed = 0;
        e.vspeed = 0;
      } else {
        e.hspeed *= slowed / s;
        e.vspeed *= slowed / s;
      }
    }
  }
  if (e.gravity != 0) {
    e.hspeed += e.gravity * angle::cos_deg(e.gravity_direction);
    e.vspeed -= e.gravity * angle::sin_deg(e.gravity_direction);
  }
  if (e.hspeed != 0 || e.vspeed != 0) e.set_position(e.x_ + e.hspeed, e.y_ + e.vspeed);
}

bool World::collide() {
  Impl& m = *impl_;
  // Pairs are found at the positions reached by the motion step, each pair
  // once, ordered by the earlier-created entity and then the later one. Every
  // pair has a side with a rule for the other, so only entities of kinds with
  // rules of their own look around them: terrain that only others have rules
  // for costs nothing here.
  m.pairs.clear();
  m.take_phase();
  for (Entity* a : m.phase) {
    if (!Impl::live(a) || !kinds_->has_collision_rules(a->kind_)) continue;
    const Rect box = a->box();
    if (box.empty()) continue;
    const std::uint32_t stamp = ++m.stamp;
    m.grid.visit(box, [&](Entity* b) {
      if (b->mark_ == stamp) return false;
      b->mark_ = stamp;
      if (b == a || !Impl::live(b) || !kinds_->paired(a->kind_, b->kind_)) return false;
      // When both sides have rules, the pair is taken from the earlier one.
      if (b->serial_ < a->serial_ && kinds_->has_collision_rules(b->kind_)) return false;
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

View World::followed_view() const {
  View v = view_;
  const Entity* target = impl_->find(v.follow);
  if (target != nullptr && target->active_) {
    const double fx = target->x_;
    const double fy = target->y_;
    if (fx < v.left + v.border_x) v.left = fx - v.border_x;
    if (fx > v.left + v.width - v.border_x) v.left = fx - v.width + v.border_x;
    if (fy < v.top + v.border_y) v.top = fy - v.border_y;
    if (fy > v.top + v.height - v.border_y) v.top = fy - v.height + v.border_y;
  }
  const SceneDef& s = scene();
  v.left = std::clamp(v.left, 0.0, std::max(0.0, s.width - v.width));
  v.top = std::clamp(v.top, 0.0, std::max(0.0, s.height - v.height));
  return v;
}

void World::follow_view() { view_ = followed_view(); }

// ---- Entities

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
  e.kind_ = kind.value < kinds_->size() ? kind : KindId{};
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
  if (Rule rule = kinds_->get(e.kind_).create) rule(*this, e);
  return e;
}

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
    if (!e.alive_) return;
  }
  m.remove_from_kind(e);
  m.count_in(e, -1);
  e.kind_ = kind;
  m.count_in(e, +1);
  m.add_to_kind(e);
  e.sprite = m.kind_sprite[kind.value];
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
  const std::vector<Entity*> snapshot = impl_->all;
  for (Entity* e : snapshot) {
    if (e->alive_) fn(*e);
  }
}

void World::for_each(KindId kind, const std::function<void(Entity&)>& fn) {
  if (kind.value >= kinds_->size()) return;
  const std::vector<Entity*> snapshot = impl_->by_kind[kind.value];
  for (Entity* e : snapshot) {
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
  for_each(kind, [this](Entity& e) { destroy(e); });
}

// ---- Queries

Entity* World::at_point(double x, double y) { return impl_->earliest_at(x, y, Impl::live); }

Entity* World::at_point(double x, double y, KindId kind) {
  return impl_->earliest_at(x, y,
                            [kind](const Entity* e) { return Impl::live(e) && e->kind_ == kind; });
}

Entity* World::at_point_if(double x, double y, bool (*counts)(KindId)) {
  return impl_->earliest_at(
      x, y, [counts](const Entity* e) { return Impl::live(e) && counts(e->kind_); });
}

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

Entity* World::meeting_even_frozen(const Entity& e, double x, double y) {
  return impl_->earliest_meeting(kinds_->get(e.kind_).box.moved(x, y), e,
                                 [](const Entity* c) { return c->alive_; });
}

double World::gap(const Entity& a, const Entity& b) {
  const Rect p = a.box();
  const Rect q = b.box();
  const double dx = std::max({0.0, p.x - q.right(), q.x - p.right()});
  const double dy = std::max({0.0, p.y - q.bottom(), q.y - p.bottom()});
  return std::hypot(dx, dy);
}

void World::move_contact(Entity& e, double direction, double max, bool solid_only) {
  auto blocked = [&](double x, double y) {
    return solid_only ? !place_free(e, x, y) : meeting(e, x, y) != nullptr;
  };
  if (blocked(e.x_, e.y_)) return;
  const double dx = angle::cos_deg(direction);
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

void World::snap(Entity& e, bool x, bool y) {
  const double nx = x ? std::round(e.x_ / kCell) * kCell : e.x_;
  const double ny = y ? std::round(e.y_ / kCell) * kCell : e.y_;
  e.set_position(nx, ny);
}

void World::move_towards(Entity& e, double x, double y, double speed) {
  e.set_motion(speed, angle::of(x - e.x_, y - e.y_));
}

// ---- Activation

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

// ---- Drawing

int World::sprite(std::string_view name) const { return catalog_.sprite(name); }
int World::font(std::string_view name) const { return catalog_.font(name); }

int World::sprite_frames(int sprite) const {
  if (sprite < 0 || static_cast<std::size_t>(sprite) >= catalog_.sprites.size()) return 0;
  return catalog_.sprites[static_cast<std::size_t>(sprite)].frames;
}

}  // namespace engine
