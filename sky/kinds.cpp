#include "sky/kinds.h"

namespace sky {

void define_kinds(engine::KindRegistry&) {}

}  // namespace sky
