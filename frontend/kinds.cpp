/*
 * Passes the caller's registry through the menu, options, controls and HUD definers in turn.
 */
#include "frontend/kinds.h"

#include "frontend/controls.h"
#include "frontend/hud.h"
#include "frontend/menus.h"

namespace frontend {

void define_kinds(engine::KindRegistry& registry) {
  define_menu_kinds(registry);
  // Also registers the volume sliders' kinds.
  define_options_kinds(registry);
  define_controls_kinds(registry);
  define_hud_kind(registry);
}

}  // namespace frontend
