#include "engine/world.h"

#include <algorithm>
#include <cmath>

#include "engine/angle.h"
#include "engine/world_impl.h"

namespace engine {

namespace {

const SceneDef kNoScene{};

}  // namespace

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
  // 1. Countdown timers.
  if (!run_timers()) return false;
  // 2. Key rules.
  if (!run_rules(&KindDef::key)) return false;
  // 3. Pointer rules, over the entity's box at the pointer's world position.
  if (!run_pointer_rules()) return false;
  // 4. Update rules.
  if (!run_rules(&KindDef::update)) return false;
  // 5. The motion step: friction, then gravity, then the move.
  run_motion();
  // 6. Solid contact and collision rules.
  if (!collide()) return false;
  // 7. The view follows; sprite frames advance.
  follow_view();
  advance_frames();
  // 8. The draw pass, then the overlay pass: layer by layer, in creation order.
  if (!draw_pass()) return false;
  return overlay_pass();
}

// All timers of an entity count first; those that ran out then fire in order,
// unless an earlier rule of this frame set them again.
bool World::run_timers() {
  Impl& m = *impl_;
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e)) continue;
    // Most entities have no timer running: one test over all twelve, which
    // the compiler turns into a few vector compares, passes them by.
    bool running = false;
    for (const double t : e->timers) running |= t > 0;
    if (!running) continue;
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
        if (m.scene_pending()) return false;
      }
    }
  }
  return true;
}

bool World::run_rules(Rule KindDef::*which) {
  Impl& m = *impl_;
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e)) continue;
    if (Rule rule = kinds_->get(e->kind_).*which) {
      rule(*this, *e);
      if (m.scene_pending()) return false;
    }
  }
  return true;
}

bool World::run_pointer_rules() {
  Impl& m = *impl_;
  m.take_phase();
  const Input& in = services_.input;
  const Vec2 p = in.pointer_world();
  const bool pressed = in.pointer_pressed();
  const bool held = in.pointer_held();
  const bool released = in.pointer_released();
  if (!pressed && !held && !released) return true;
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
      if (m.scene_pending()) return false;
    }
  }
  return true;
}

void World::run_motion() {
  Impl& m = *impl_;
  m.take_phase();
  for (Entity* e : m.phase) {
    if (!Impl::live(e)) continue;
    step_motion(*e);
  }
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

void World::advance_frames() {
  Impl& m = *impl_;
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
}

// Runs over the active entities sorted by layer (stably, so creation order
// holds within a layer); the overlay pass runs over the same order.
bool World::draw_pass() {
  Impl& m = *impl_;
  m.next_draw.clear();
  if (m.layered_roster != m.roster) {
    const auto& list = m.active_list();
    m.layered.assign(list.begin(), list.end());
    const auto by_layer = [this](const Entity* a, const Entity* b) {
      return kinds_->get(a->kind_).layer < kinds_->get(b->kind_).layer;
    };
    if (!std::is_sorted(m.layered.begin(), m.layered.end(), by_layer)) {
      std::stable_sort(m.layered.begin(), m.layered.end(), by_layer);
    }
    m.layered_roster = m.roster;
  }
  m.next_draw.view = view_.rect();
  m.next_draw.overlay_size = overlay_;
  m.next_draw.background = scene().background;
  painter_.set_target(&m.next_draw.world);
  for (Entity* e : m.layered) {
    if (!Impl::live(e) || !e->visible) continue;
    if (Rule rule = kinds_->get(e->kind_).draw) {
      rule(*this, *e);
      if (m.scene_pending()) return false;
    } else if (e->sprite >= 0) {
      painter_.sprite(e->sprite, e->frame, e->x_, e->y_, e->xscale, e->yscale, e->tint, e->alpha);
    }
  }
  keys_.draw(*this);
  return true;
}

bool World::overlay_pass() {
  Impl& m = *impl_;
  painter_.set_target(&m.next_draw.overlay);
  for (Entity* e : m.layered) {
    if (!Impl::live(e) || !e->visible) continue;
    if (Rule rule = kinds_->get(e->kind_).draw_overlay) {
      rule(*this, *e);
      if (m.scene_pending()) return false;
    }
  }
  if (services_.banner.shown()) services_.banner.draw(painter_, m.banner_font);
  return true;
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

// ---- Drawing

int World::sprite(std::string_view name) const { return catalog_.sprite(name); }
int World::font(std::string_view name) const { return catalog_.font(name); }

int World::sprite_frames(int sprite) const {
  if (sprite < 0 || static_cast<std::size_t>(sprite) >= catalog_.sprites.size()) return 0;
  return catalog_.sprites[static_cast<std::size_t>(sprite)].frames;
}

}  // namespace engine
