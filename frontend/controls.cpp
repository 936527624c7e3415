#include "frontend/controls.h"

#include "core/kinds.h"
#include "engine/world.h"

namespace frontend {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

// Every entry into the game scene adds a further set; none is ever removed,
// so the regions keep sending their keys in the menus and after the shop panel
// has removed this entity. Sets on the same rectangles act as one.
void controls_create(World& w, Entity&) {
  const core::GameState& s = core::state(w);
  for (const ControlRegion& r : kControlRegions) {
    const int code = r.variable != nullptr
                         ? static_cast<int>(engine::index_of(s.*r.variable, engine::Input::kCodes))
                         : r.code;
    static_cast<void>(w.input().add_region(r.rect, code));
  }
}

void controls_draw_overlay(World& w, Entity&) {
  w.paint().sprite(w.sprite("sp_menu"), 0, kMenuButton.x, kMenuButton.y);
}

// The faint map of the touch areas belongs to the screen, not to a place in the
// world, so it is drawn in the overlay pass at the overlay's corner, under the
// menu button.
void background_draw_overlay(World& w, Entity&) {
  w.paint().sprite(w.sprite("controls_background"), 0, 0, 0);
}

}  // namespace

void clear_keys(core::GameState& s) {
  for (const KeyAssignment& k : kKeyAssignments) s.*k.variable = 0;
}

void assign_keys(core::GameState& s) {
  for (const KeyAssignment& k : kKeyAssignments) s.*k.variable = k.code;
}

void define_controls_kinds(engine::KindRegistry& registry) {
  // Neither has a collision shape: a touch on the screen must reach the world below.
  registry.define(Kind::controls_master, engine::KindDef{.sprite = "",
                                                         .box = {0, 0, 0, 0},
                                                         .layer = 100,
                                                         .create = controls_create,
                                                         .draw_overlay = controls_draw_overlay});
  registry.define(Kind::controls_background,
                  engine::KindDef{.sprite = "",
                                  .box = {0, 0, 0, 0},
                                  .layer = -100,
                                  .draw_overlay = background_draw_overlay});
}

}  // namespace frontend
