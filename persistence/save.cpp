#include "persistence/save.h"

namespace persistence {

bool save_exists(engine::World&) { return false; }
void loadGame(engine::World&, engine::Entity&) {}
void saveGame(engine::World&) {}
void resetGame(engine::World&) {}
Restored restore_cell(engine::World&, engine::Entity&) { return Restored::kept; }

}  // namespace persistence
