#include "player/kinds.h"

namespace player {

void define_kinds(engine::KindRegistry&) {}

}  // namespace player
