#include "economy/kinds.h"

#include "economy/home.h"
#include "economy/shop.h"
#include "economy/specials.h"
#include "economy/upgrades.h"
#include "frontend/hud.h"

namespace economy {

void define_kinds(engine::KindRegistry& registry) {
  define_shop_kinds(registry);
  define_upgrade_kinds(registry);
  define_specials_kinds(registry);
  define_home_kind(registry);
  // The HUD shows the money and cargo that the shop turns over; it is
  // registered here so that the menus' kind table stays the menus' own.
  frontend::define_hud_kind(registry);
}

}  // namespace economy
