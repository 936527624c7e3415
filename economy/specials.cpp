#include "economy/specials.h"

#include "core/game_state.h"
#include "core/kinds.h"

namespace economy {

void open_specials_toolbar_rule(engine::World& w) {
  const int key = static_cast<int>(core::state(w).k_special);
  if (!w.input().released(key)) return;
  if (w.count(core::Kind::shop_specials_toolbar) > 0) return;
  w.create(core::Kind::shop_specials_toolbar, w.view().left + 50, w.view().top + 50);
}

}  // namespace economy
