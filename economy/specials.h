// Specials: consumables bought on the specials screen and used from the
// specials toolbar, which the player opens anywhere in the game.
#pragma once

#include "engine/world.h"

namespace economy {

// Run every frame by the HUD's update: releasing the special key opens the
// toolbar at the view's top-left corner + (50, 50), unless one is open. The
// toolbar stays where it was opened when the view moves on.
void open_specials_toolbar_rule(engine::World& w);

}  // namespace economy
