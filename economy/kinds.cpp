#include "economy/kinds.h"

namespace economy {

void define_kinds(engine::KindRegistry&) {}

}  // namespace economy
