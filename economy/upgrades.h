// The two upgrade screens of the shop panel: the robot screen (build, energy,
// booster) and the mining screen (lighting, cargo, miner). Each shows one item
// of its table at a time; keypad + and - move between the three items and
// Insert buys one level of the shown item. On touch screens three key regions
// over the drawn arrows and purchase button send those keys.
//
// A level bought here acts where it is read: the robot's update turns the
// build and energy levels into the health and energy maxima and copies the
// cargo and miner levels into player_cargo and player_pickaxe; the fog reads
// the lighting level. Nothing is raised before that update.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "engine/world.h"

namespace economy {

inline constexpr int kTopLevel = 5;

// The price of the next level, by the current level (cell level + 1 of the
// price table; the first cell is never read). The top level has none. Both
// screens show exactly what they charge.
inline constexpr std::array<double, 5> kUpgradePrice = {
    // level 0 (never read), 1, 2, 3, 4
    50, 100, 250, 500, 1000};

// The level a screen works from: a stored level below 1 (only an edited save
// holds one) counts as 1, a fraction is cut to the whole level below it, and
// anything at or above the top counts as maxed.
[[nodiscard]] int effective_level(double stored);
// What the next level costs, or nothing at the top.
[[nodiscard]] std::optional<double> next_level_price(double stored);
// The cost line's value: the price as a whole number, or "Infinite".
[[nodiscard]] std::string cost_text(double stored);

// Key regions of an item screen at world position (x, y), in overlay
// coordinates: previous item, next item, purchase.
[[nodiscard]] engine::Rect left_item_region(double x, double y);
[[nodiscard]] engine::Rect right_item_region(double x, double y);
[[nodiscard]] engine::Rect purchase_region(double x, double y);

// What every item screen (robot, mining, specials) shares.
// Its box: the panel's 256 × 256, which the 512 × 512 art covers at half scale.
inline constexpr engine::Rect kItemScreenBox{0, 0, 256, 256};
// Its own fields: the handles of its three key regions, in this order.
inline constexpr std::array<std::string_view, 3> kItemScreenFields = {"leftItem", "rightItem",
                                                                      "purchaseButton"};
// Creation: adds the three key regions from the screen's position and keeps
// their handles in its fields; sets `index` to 0.
void add_item_regions(engine::World& w, engine::Entity& screen);
// Destroy rule: deletes the three key regions.
void remove_item_regions(engine::World& w, engine::Entity& screen);
// Next (keypad +) then previous (keypad -), each clearing `maxedOut` and
// wrapping round a table of `rows` rows.
void step_item_index(engine::World& w, std::size_t rows);
// The start of every item screen's draw pass: its sprite (frame `frame`) at
// half scale and the item's name centred on x + 125, y + 70. Leaves the HUD
// font, white and centred alignment set for the screen's other texts.
void draw_item_screen_top(engine::World& w, const engine::Entity& screen, double frame,
                          const std::string& name);

void define_upgrade_kinds(engine::KindRegistry& r);

}  // namespace economy
