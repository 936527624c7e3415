#include "hazards/tnt.h"

namespace hazards {

void define_tnt_kinds(engine::KindRegistry&) {}

}  // namespace hazards
