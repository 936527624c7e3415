#include "persistence/kinds.h"

namespace persistence {

void define_kinds(engine::KindRegistry&) {}

}  // namespace persistence
