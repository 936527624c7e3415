// The world runs the entities of the current scene, one frame at a time, in
// this order (the frame contract):
//   1. countdown timers        5. the motion step (friction, gravity, move)
//   2. key rules               6. solid contact and collision rules
//   3. pointer rules           7. the follow rule of the view, sprite frames advance
//   4. update rules            8. the draw pass (world), then the overlay pass
// Within a phase, entities run in creation order; entities created during a
// phase take part from the next phase on. Frozen (inactive) and destroyed
// entities run nothing and are seen by no query.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/banner.h"
#include "engine/catalog.h"
#include "engine/draw_list.h"
#include "engine/entity.h"
#include "engine/input.h"
#include "engine/key_layer.h"
#include "engine/kind.h"
#include "engine/random.h"
#include "engine/storage.h"

namespace engine {

// The camera of a scene. The follow rule runs after all rules of a frame: it
// moves the view by the least distance that puts the followed entity's
// position at least `border_x` inside the left and right edges and `border_y`
// inside the top and bottom edges, then keeps the view inside the scene.
struct View {
  double left = 0;
  double top = 0;
  double width = 440;
  double height = 330;
  double border_x = 220;
  double border_y = 165;
  Handle follow;
  [[nodiscard]] Rect rect() const { return {left, top, width, height}; }
};

struct SceneDef {
  std::string_view name;
  double width = 440;  // the scene's extent, which the view stays inside
  double height = 330;
  View view;                  // initial view: size and follow borders
  double speed = 60;          // frames per second
  Color background = kBlack;  // what shows where no entity draws
  // Creates the layout's entities, in order (their creation rules run).
  void (*build)(World&) = nullptr;
  // Runs once the layout exists (the scene's own creation code).
  void (*after_build)(World&) = nullptr;
};

struct Services {
  Audio& audio;
  IniStore& storage;
  Random& random;
  Banner& banner;
  Input& input;
};

class World {
 public:
  World(const KindRegistry& kinds, Catalog catalog, std::span<const SceneDef> scenes,
        Services services);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Scenes
  // Requests a change; it takes effect once the requesting rule has finished
  // (the rule runs on after the request). The rest of that frame is skipped,
  // the old scene's entities are discarded without their destroy rules, and
  // the new scene's layout is built.
  void goto_scene(std::string_view name);
  // Leaves the current scene and enters the named one at once (outside a frame).
  void enter_scene(std::string_view name);
  [[nodiscard]] const SceneDef& scene() const;
  [[nodiscard]] int scene_index() const { return scene_; }
  [[nodiscard]] std::string_view scene_name() const { return scene().name; }
  [[nodiscard]] double speed() const { return scene().speed; }

  // ---- Frames
  void frame();
  [[nodiscard]] std::uint64_t frames() const { return frames_; }
  // Asked by a rule to end the program; the backend stops after this frame.
  void quit() { quit_ = true; }
  [[nodiscard]] bool quitting() const { return quit_; }

  // ---- Entities
  // Creates an entity; its creation rule runs before this returns.
  Entity& create(KindId kind, double x, double y);
  // Runs the destroy rule at once; the entity is invisible to every query from
  // then on. Destroying a destroyed entity does nothing.
  void destroy(Entity& e);
  // Swaps the entity's kind, keeping position, motion, hp, hp_max, timers and
  // fields. With events, the old kind's destroy rule runs first and the new
  // kind's creation rule last.
  void change_kind(Entity& e, KindId kind, bool events);
  [[nodiscard]] Entity* get(Handle h);
  [[nodiscard]] const KindRegistry& kinds() const { return *kinds_; }

  // Every live entity of the scene, active or not, in creation order.
  void for_each(const std::function<void(Entity&)>& fn);
  // Active entities of a kind, in creation order.
  void for_each(KindId kind, const std::function<void(Entity&)>& fn);
  [[nodiscard]] int count(KindId kind) const;         // active ones
  [[nodiscard]] int count_frozen(KindId kind) const;  // frozen ones
  [[nodiscard]] Entity* first(KindId kind);           // active, created earliest
  // Destroys every active entity of the kind (destroy rules run).
  void destroy_all(KindId kind);

  // ---- Queries (active entities only)
  // The earliest-created active entity whose box contains the point.
  [[nodiscard]] Entity* at_point(double x, double y);
  [[nodiscard]] Entity* at_point(double x, double y, KindId kind);
  // The earliest-created active entity whose box contains the point, among
  // those whose kind `counts` takes.
  [[nodiscard]] Entity* at_point_if(double x, double y, bool (*counts)(KindId));
  // Whether e's box placed at (x, y) overlaps no solid entity (e excluded).
  [[nodiscard]] bool place_free(const Entity& e, double x, double y);
  // The earliest-created entity (e excluded) that e's box at (x, y) overlaps,
  // of any kind or of the given kind.
  [[nodiscard]] Entity* meeting(const Entity& e, double x, double y);
  [[nodiscard]] Entity* meeting(const Entity& e, double x, double y, KindId kind);
  // The same test over frozen entities as well as active ones (destroyed ones
  // never): for a rule that must not take ground it cannot see for empty.
  [[nodiscard]] Entity* meeting_even_frozen(const Entity& e, double x, double y);
  // How far apart the two boxes are along x and along y; 0 on an axis where
  // their spans touch or overlap.
  [[nodiscard]] static Vec2 apart(const Entity& a, const Entity& b);
  // Distance between the two boxes (the length of `apart`); 0 when they touch or overlap.
  [[nodiscard]] static double gap(const Entity& a, const Entity& b);
  // Moves e along `direction` one pixel at a time until the next pixel would
  // overlap another entity (solid ones only, or any), or `max` pixels were
  // moved. An entity that already overlaps one does not move.
  void move_contact(Entity& e, double direction, double max = 1000, bool solid_only = true);
  // Moves e by (dx, dy) at most, stopping exactly where its box first touches
  // a solid entity (any solid, as the place test sees them), fractions of a
  // pixel included. An entity that already overlaps a solid one does not move.
  void move_to_touch(Entity& e, double dx, double dy);
  // Sets the coordinates named to the nearest multiple of 50.
  static void snap(Entity& e, bool x, bool y);
  // Sets e's velocity to `speed` towards the point.
  static void move_towards(Entity& e, double x, double y, double speed);

  // ---- Activation
  // Freezes every entity whose box lies wholly outside the rectangle, `except` excepted.
  void deactivate_outside(const Rect& r, const Entity* except);
  // Wakes every entity whose box overlaps the rectangle, even partly.
  void activate_region(const Rect& r);
  void activate_kind(KindId kind);
  void activate_all();

  // ---- View and overlay
  [[nodiscard]] View& view() { return view_; }
  [[nodiscard]] const View& view() const { return view_; }
  // The view as the follow rule would leave it if it ran now: a rule that
  // moves the followed entity far can tell what the next drawn view shows.
  [[nodiscard]] View followed_view() const;
  void set_overlay_size(double w, double h) {
    overlay_ = {w, h};
    services_.banner.set_overlay(overlay_);
  }
  [[nodiscard]] Vec2 overlay_size() const { return overlay_; }

  // ---- Drawing
  [[nodiscard]] Painter& paint() { return painter_; }
  // The last frame's draw list.
  [[nodiscard]] const DrawList& draw_list() const { return draw_; }
  [[nodiscard]] const Catalog& catalog() const { return catalog_; }
  [[nodiscard]] int sprite(std::string_view name) const;  // -1 when missing
  [[nodiscard]] int font(std::string_view name) const;
  [[nodiscard]] int sprite_frames(int sprite) const;

  // ---- Services
  [[nodiscard]] Input& input() { return services_.input; }
  // The keys that stand in for the pointer; the game gives it its bindings.
  [[nodiscard]] KeyLayer& keys() { return keys_; }
  [[nodiscard]] Audio& audio() { return services_.audio; }
  [[nodiscard]] IniStore& storage() { return services_.storage; }
  [[nodiscard]] Random& random() { return services_.random; }
  [[nodiscard]] Banner& banner() { return services_.banner; }

  // The game's own context (its state record), reached by rules through the world.
  void set_user(void* user) { user_ = user; }
  [[nodiscard]] void* user() const { return user_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend class Entity;
  void reindex(Entity& e);
  [[nodiscard]] int find_scene(std::string_view name) const;
  void apply_pending_scene();
  // Runs the phases of one frame; false when a scene change cut it short.
  [[nodiscard]] bool run_phases();
  // The phases, in the order run_phases() runs them; those that run rules are
  // false when a scene change cut them short.
  [[nodiscard]] bool run_timers();
  // Runs one rule of every entity's kind (the key rules, the update rules).
  [[nodiscard]] bool run_rules(Rule KindDef::*which);
  [[nodiscard]] bool run_pointer_rules();
  void run_motion();
  void step_motion(Entity& e);
  [[nodiscard]] bool collide();
  // Decides for each two paired kinds which side's entities look for the other's.
  void choose_seekers();
  void advance_frames();
  [[nodiscard]] bool draw_pass();
  [[nodiscard]] bool overlay_pass();
  // Whether `other` stops `mover` in solid contact.
  [[nodiscard]] bool stops(const Entity& mover, const Entity& other) const;
  // Moves e (put back before its step) on towards `tried` until it touches what
  // stops it: what stops it in solid contact, or with `any_solid` every solid entity.
  void advance_to_contact(Entity& e, Vec2 tried, bool any_solid = false);
  void follow_view();

  std::span<const SceneDef> scenes_;

  const KindRegistry* kinds_;
  Catalog catalog_;
  Services services_;
  int scene_ = -1;
  std::uint64_t frames_ = 0;
  bool quit_ = false;
  View view_;
  Vec2 overlay_{440, 330};
  DrawList draw_;
  Painter painter_{draw_};
  KeyLayer keys_;
  void* user_ = nullptr;
};

}  // namespace engine
