/*
 * Passes one registry through the shop, upgrade, specials and home modules in turn to collect
 * their kinds.
 */
#include "economy/kinds.h"

#include "economy/home.h"
#include "economy/shop.h"
#include "economy/specials.h"
#include "economy/upgrades.h"

namespace economy {

void define_kinds(engine::KindRegistry& registry) {
  define_shop_kinds(registry);
  define_upgrade_kinds(registry);
  define_specials_kinds(registry);
  define_home_kind(registry);
}

}  // namespace economy
