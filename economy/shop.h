// The shop building on the surface, the sale of the cargo hold, and the shop
// panel with its three category buttons and its back-out button.
//
// The panel's whole state is `lastShopView` in the state record:
//   0  closed, or a panel in its first 10 frames (the buttons ignore presses)
//   20 the category list
//   23, 25, 26 the robot, mining or specials screen shown over the panel
// The robot steps only while it is 0 and turns only while no panel exists.
#pragma once

#include <array>

#include "core/game_state.h"
#include "engine/world.h"

namespace economy {

// Draw layers of the shop's kinds: over the world, under the HUD.
inline constexpr int kLayerPanel = 900;
inline constexpr int kLayerPanelButtons = 901;
inline constexpr int kLayerItemScreen = 902;

// The building's box, from its position: the shop above the robot's row (y 150
// to 200, the picture's row 100), where its sign, awning, window and door are
// drawn. It ends 10 px above that row, so the robot never stands inside it.
inline constexpr engine::Rect kShopBox{7, 1, 136, 89};

// Where the panel opens (world coordinates), and its buttons relative to it.
inline constexpr engine::Vec2 kPanelAt{91, 69};
inline constexpr engine::Vec2 kRobotButtonAt{3, 42};
inline constexpr engine::Vec2 kMiningButtonAt{3, 97};
inline constexpr engine::Vec2 kSpecialButtonAt{3, 149};
inline constexpr engine::Vec2 kBackoutButtonAt{3, 202};

// Frames from a sale to the panel, and from the panel to its category list.
inline constexpr double kSaleToPanelFrames = 25;
inline constexpr double kPanelOpeningFrames = 10;

// What the shop pays for one item of each cargo counter.
struct SalePrice {
  double core::GameState::*counter;
  double price;
};
inline constexpr std::array kSalePrices = {
    SalePrice{&core::GameState::player_cargo_dirt, 2},
    SalePrice{&core::GameState::player_cargo_dirt10000, 3},
    SalePrice{&core::GameState::player_cargo_dirt20000, 4},
    SalePrice{&core::GameState::player_cargo_dirt30000, 5},
    SalePrice{&core::GameState::player_cargo_dirt40000, 6},
    SalePrice{&core::GameState::player_cargo_dirt50000, 7},
    SalePrice{&core::GameState::player_cargo_stone, 10},
    SalePrice{&core::GameState::player_cargo_copper, 20},
    SalePrice{&core::GameState::player_cargo_iron, 30},
    SalePrice{&core::GameState::player_cargo_coal, 50},
    SalePrice{&core::GameState::player_cargo_gold, 350},
    SalePrice{&core::GameState::player_cargo_diamond, 750},
};

// The money the whole hold fetches.
[[nodiscard]] double cargo_value(const core::GameState& s);
// Pays for the hold and empties it.
void sell_cargo(core::GameState& s);
// Sets every cargo counter to 0.
void empty_hold(core::GameState& s);

// Robot positions from which a tap on the building sells: y < 225 and
// 190 < x < 210, all strict. The robot's x is a multiple of 50, so in play
// this is the robot standing in column x 200 on the surface.
[[nodiscard]] bool in_sale_zone(double robot_x, double robot_y);

// Closes the panel and whatever is on it: removes the panel, its buttons and
// the item screens (their destroy rules delete their key regions) and sets
// `lastShopView` to 0. Leaves `maxedOut`, `index`, `shopX`, `shopY`, the
// specials toolbar and the on-screen controls alone.
void destroyShop(engine::World& w);

void define_shop_kinds(engine::KindRegistry& r);

}  // namespace economy
