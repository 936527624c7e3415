// The kinds of this folder, registered into the game's kind table.
#pragma once

#include "engine/kind.h"
#include "engine/world.h"

namespace frontend {

void define_kinds(engine::KindRegistry& registry);

// The layouts of the two menu scenes, and the main menu's creation code
// (volumes loaded, banner shown) that runs once its entities exist.
void build_main_menu(engine::World& w);
void enter_main_menu(engine::World& w);
void build_options_menu(engine::World& w);

}  // namespace frontend
