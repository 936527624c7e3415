/*
 * Runs the shop panel's two upgrade screens and supplies the item-screen helpers they are built
 * from. Creation registers touch regions that send keypad keys, so the update rule handles touches
 * and key presses through the same checks. Each frame the update moves the shared `index` and may
 * raise the level in the row it points to, and the draw rule reads that same row back. Both rules
 * get their price from `next_level_price`. `index`, `maxedOut` and `player_money` live in the game
 * state, not in the screen entity.
 */
#include "economy/upgrades.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/kinds.h"
#include "core/sound.h"
#include "core/text.h"
#include "economy/shop.h"

namespace economy {

using core::Kind;

int effective_level(double stored) {
  // Levels start at 1 and indices at 0, hence the shift down and back: a stored 0 gives 1, 2.5
  // gives 2 and 7 gives 5.
  return static_cast<int>(engine::index_of(stored - 1, kTopLevel)) + 1;
}

std::optional<double> next_level_price(double stored) {
  const int level = effective_level(stored);
  // This must come before the lookup: level 5 would index one past the end of the five prices.
  // Level 1 reads cell 1, which is 100, and level 4 reads cell 4, which is 1000.
  if (level >= kTopLevel) return std::nullopt;
  return kUpgradePrice[static_cast<std::size_t>(level)];
}

std::string cost_text(double stored) {
  const auto price = next_level_price(stored);
  return price ? core::whole_number(*price) : std::string("Infinite");
}

engine::Rect left_item_region(double x, double y) { return {x - 25, y + 50, 30, 77}; }
engine::Rect right_item_region(double x, double y) { return {x + 130, y + 50, 30, 77}; }
engine::Rect purchase_region(double x, double y) { return {x - 26, y + 135, 180, 30}; }

// The three regions, in the order of kItemScreenFields.
enum Field { kLeftItem, kRightItem, kPurchaseButton };

void add_item_regions(engine::World& w, engine::Entity& e) {
  auto& in = w.input();
  e.field(kLeftItem) = in.add_region(left_item_region(e.x(), e.y()), engine::key::subtract);
  e.field(kRightItem) = in.add_region(right_item_region(e.x(), e.y()), engine::key::add);
  e.field(kPurchaseButton) = in.add_region(purchase_region(e.x(), e.y()), engine::key::insert);
  // `index` is shared by the item screens, so a row chosen on an earlier screen must not carry
  // over to this one.
  core::state(w).index = 0;
}

void remove_item_regions(engine::World& w, engine::Entity& e) {
  for (int f : {kLeftItem, kRightItem, kPurchaseButton}) {
    w.input().remove_region(static_cast<int>(e.field(f)));
  }
}

void step_item_index(engine::World& w, std::size_t row_count) {
  auto& s = core::state(w);
  const auto rows = static_cast<double>(row_count);
  const auto& in = w.input();
  if (in.pressed(engine::key::add)) {
    s.maxedOut = 0;
    // `index` is a double, so the ends are compared with a tolerance. With 3 rows, 2 goes to 0
    // here, and below 0 goes to 2. Both keys in one frame cancel out, as the second step starts
    // from the result of the first.
    s.index = s.index >= rows - 1 - engine::kTolerance ? 0 : s.index + 1;
  }
  if (in.pressed(engine::key::subtract)) {
    s.maxedOut = 0;
    s.index = s.index <= engine::kTolerance ? rows - 1 : s.index - 1;
  }
}

void draw_item_screen_top(engine::World& w, const engine::Entity& screen, double frame,
                          const std::string& name) {
  auto& p = w.paint();
  p.sprite(screen.sprite, frame, screen.x(), screen.y(), 0.5, 0.5);
  p.set_font(w.font("font_game_hud"));
  p.set_color(engine::kWhite);
  p.set_align(engine::Align::center);
  p.text(screen.x() + 125, screen.y() + 70, name);
}

namespace {

// The two screens are one design; this is what tells them apart.
struct ScreenDef {
  double view;  // lastShopView while shown
  std::array<core::ShopRow, 3> core::GameState::*table;
  bool buy_sound;  // the robot screen sounds every purchase attempt below the top
};
constexpr ScreenDef kRobotScreen{
    .view = 23, .table = &core::GameState::player_shop_robot, .buy_sound = true};
constexpr ScreenDef kMiningScreen{
    .view = 25, .table = &core::GameState::player_shop_mining, .buy_sound = false};

// Must equal the size of the tables `ScreenDef::table` points to, since it bounds both the
// wrapping and the row lookup.
constexpr std::size_t kRows = 3;

template <const ScreenDef& D>
void screen_create(engine::World& w, engine::Entity& e) {
  add_item_regions(w, e);
  core::state(w).lastShopView = D.view;
}

// Next, previous, purchase, in this order: next and purchase pressed in one
// frame buy the next item.
template <const ScreenDef& D>
void screen_update(engine::World& w, engine::Entity&) {
  auto& s = core::state(w);
  const auto& in = w.input();
  step_item_index(w, kRows);
  if (in.pressed(engine::key::insert)) {
    s.maxedOut = 0;
    core::ShopRow& row = (s.*D.table)[engine::index_of(s.index, kRows)];
    const auto price = next_level_price(row.level);
    // At the top level nothing is charged and no sound plays; the flag only switches the text that
    // the draw rule shows.
    if (!price) {
      s.maxedOut = 1;
      return;
    }
    // Comes before the money check, so an attempt the player cannot afford sounds too.
    if (D.buy_sound) core::play_effect(w, "player_buy_something_at_shop", 1);
    if (s.player_money >= *price - engine::kTolerance) {
      // Counting up from the effective level also tidies an odd stored value: 2.5 becomes 3 for
      // 250. The price was taken before this write, so the charge is for the old level: at level 3
      // with 600, the player reaches level 4 and keeps 100.
      row.level = effective_level(row.level) + 1;
      s.player_money -= *price;
    }
  }
}

template <const ScreenDef& D>
void screen_draw(engine::World& w, engine::Entity& e) {
  const auto& s = core::state(w);
  const core::ShopRow& row = (s.*D.table)[engine::index_of(s.index, kRows)];
  draw_item_screen_top(w, e, 0, row.name);
  auto& p = w.paint();
  const double x = e.x();
  const double y = e.y();
  if (engine::nearly(row.owned, 1)) {
    p.text(x + 129, y + 220, "UPGRADE");
    // The flag is set by a purchase attempt, not by reaching the top, so a level 5 item shows
    // "Infinite" as its cost until Insert is pressed.
    if (engine::nearly(s.maxedOut, 0)) {
      p.text(x + 129, y + 230, "Upgrade Cost: " + cost_text(row.level));
    } else {
      p.text(x + 125, y + 230, "MAXED OUT!");
    }
  } else {
    p.text(x + 129, y + 220, "PURCHASE");
  }
  p.text(x + 128, y + 180, "Level: " + std::to_string(effective_level(row.level)));
  // Undoes the centred alignment set by `draw_item_screen_top`, which would otherwise stay on the
  // painter for later texts.
  p.set_align(engine::Align::left);
}

}  // namespace

// Both kinds need `kItemScreenFields`, because the shared create and destroy rules reach the
// region handles by their position in that list.
void define_upgrade_kinds(engine::KindRegistry& r) {
  r.define(Kind::shop_in_robot, {.sprite = "shop_in_robot",
                                 .box = kItemScreenBox,
                                 .layer = kLayerItemScreen,
                                 .create = screen_create<kRobotScreen>,
                                 .update = screen_update<kRobotScreen>,
                                 .destroy = remove_item_regions,
                                 .draw = screen_draw<kRobotScreen>,
                                 .fields = kItemScreenFields});
  r.define(Kind::shop_in_mining, {.sprite = "shop_in_mining",
                                  .box = kItemScreenBox,
                                  .layer = kLayerItemScreen,
                                  .create = screen_create<kMiningScreen>,
                                  .update = screen_update<kMiningScreen>,
                                  .destroy = remove_item_regions,
                                  .draw = screen_draw<kMiningScreen>,
                                  .fields = kItemScreenFields});
}

}  // namespace economy
