#include "frontend/kinds.h"

namespace frontend {

void define_kinds(engine::KindRegistry&) {}

}  // namespace frontend

namespace frontend {
void build_main_menu(engine::World&) {}
void enter_main_menu(engine::World&) {}
void build_options_menu(engine::World&) {}
}  // namespace frontend
