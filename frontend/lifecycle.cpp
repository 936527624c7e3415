#include "frontend/lifecycle.h"

namespace frontend {

void save_if_playing(engine::World&) {}

}  // namespace frontend
