// Specials: consumables bought on the specials screen of the shop panel and
// used from the specials toolbar, which the player opens anywhere in the game.
//
// The specials screen `shop_in_special` works like the upgrade screens: keypad
// + and - move between its five items, Insert buys one. No item can be held
// more than 20 times the cargo level.
//
// The toolbar `shop_specials_toolbar` stays where it was opened. While it is
// open, keypad 1 to 5 (or a touch on an item's icon) use a special, and the
// toolbar closes after the first one used in a frame. A press outside the
// toolbar closes the shop panel, not the toolbar.
#pragma once

#include <array>
#include <string_view>

#include "core/game_state.h"
#include "engine/world.h"

namespace economy {

// One row of player_shop_special: what it costs, the key that uses it and
// the toolbar's key region for that key (overlay coordinates, 30 × 30).
struct Special {
  double price;
  int key;
  engine::Vec2 region_at;
  void (*use)(engine::World&);
};

void useEnergyBar(engine::World& w);
void useFirstAidKit(engine::World& w);
void useCallForHelp(engine::World& w);
void useTeleportHome(engine::World& w);
void useTNT(engine::World& w);

// By row: energy bar, first aid kit, call for help, teleport home, TNT.
inline constexpr std::array<Special, 5> kSpecials = {{
    {.price = 25, .key = 97, .region_at = {2, 95}, .use = useEnergyBar},
    {.price = 25, .key = 98, .region_at = {2, 55}, .use = useFirstAidKit},
    {.price = 25, .key = 99, .region_at = {288, 55}, .use = useCallForHelp},
    {.price = 50, .key = 100, .region_at = {288, 95}, .use = useTeleportHome},
    {.price = 50, .key = 101, .region_at = {163, 161}, .use = useTNT},
}};
inline constexpr double kToolbarRegionSize = 30;

// The panel state while the specials screen is shown.
inline constexpr double kSpecialsView = 26;

// Where a call for help or a teleport puts the robot: on the surface, just
// outside the home's zone.
inline constexpr engine::Vec2 kHomeSpot{950, 150};

// How many of each special the hold can take: 20 × the cargo level.
[[nodiscard]] double specials_cap(const core::GameState& s);

// Run every frame by the HUD's update: releasing the special key opens the
// toolbar at the view's top-left corner + (50, 50), unless one is open. The
// toolbar stays where it was opened when the view moves on.
void open_specials_toolbar_rule(engine::World& w);

void define_specials_kinds(engine::KindRegistry& r);

}  // namespace economy
