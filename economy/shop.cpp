#include "economy/shop.h"

#include "core/kinds.h"
#include "core/sound.h"

namespace economy {

using core::Kind;

double cargo_value(const core::GameState& s) {
  double sum = 0;
  for (const SalePrice& p : kSalePrices) sum += s.*p.counter * p.price;
  return sum;
}

void sell_cargo(core::GameState& s) {
  s.player_money += cargo_value(s);
  empty_hold(s);
}

void empty_hold(core::GameState& s) {
  for (const SalePrice& p : kSalePrices) s.*p.counter = 0;
}

bool in_sale_zone(double robot_x, double robot_y) {
  return robot_y < 225 && robot_x > 190 && robot_x < 210;
}

// Removed in this order, each with its destroy rule.
constexpr Kind kShopKinds[] = {Kind::shop_in,        Kind::shop_robot,     Kind::shop_mining,
                               Kind::shop_special,   Kind::shop_backout,   Kind::shop_in_robot,
                               Kind::shop_in_mining, Kind::shop_in_special};
constexpr Kind kButtonKinds[] = {Kind::shop_robot, Kind::shop_mining, Kind::shop_special,
                                 Kind::shop_backout};

void destroyShop(engine::World& w) {
  for (Kind k : kShopKinds) w.destroy_all(k);
  core::state(w).lastShopView = 0;
}

namespace {

// ---- The building

void shop_create(engine::World& w, engine::Entity&) {
  auto& s = core::state(w);
  s.lastShopView = 0;
  s.maxedOut = 0;
}

// A tap sells wherever the robot is only in the sense that the buy sound
// plays for a loaded hold; money and the panel need the sale zone.
void shop_pressed(engine::World& w, engine::Entity& shop) {
  auto& s = core::state(w);
  if (core::currentCargoTotal(s) > 0) core::play_effect(w, "player_buy_something_at_shop", 1);
  const engine::Entity* robot = w.first(Kind::player);
  if (robot == nullptr || !in_sale_zone(robot->x(), robot->y())) return;
  sell_cargo(s);
  shop.timers[0] = kSaleToPanelFrames;  // a second tap starts the countdown again
}

// The panel opens only if the robot is still in the sale column; its height
// is not tested again.
void shop_timer(engine::World& w, engine::Entity&, int timer) {
  if (timer != 0) return;
  const engine::Entity* robot = w.first(Kind::player);
  if (robot == nullptr || !(robot->x() > 190 && robot->x() < 210)) return;
  if (w.count(Kind::shop_in) > 0) return;
  w.create(Kind::shop_in, kPanelAt.x, kPanelAt.y);
}

// ---- The panel

void panel_create(engine::World& w, engine::Entity& panel) {
  // The toolbar's destroy rule deletes its key regions.
  w.destroy_all(Kind::shop_specials_toolbar);
  w.create(Kind::shop_robot, panel.x() + kRobotButtonAt.x, panel.y() + kRobotButtonAt.y);
  w.create(Kind::shop_mining, panel.x() + kMiningButtonAt.x, panel.y() + kMiningButtonAt.y);
  w.create(Kind::shop_special, panel.x() + kSpecialButtonAt.x, panel.y() + kSpecialButtonAt.y);
  w.create(Kind::shop_backout, panel.x() + kBackoutButtonAt.x, panel.y() + kBackoutButtonAt.y);
  panel.timers[0] = kPanelOpeningFrames;
  // The on-screen controls have no destroy rule: their key regions stay in
  // force, only their menu button stops being drawn.
  w.destroy_all(Kind::controls_master);
}

void panel_timer(engine::World& w, engine::Entity& panel, int timer) {
  if (timer != 0) return;
  auto& s = core::state(w);
  s.shopX = panel.x();
  s.shopY = panel.y();
  s.lastShopView = 20;
}

// Any key closes the panel except the item screens' own three keys: holding
// one of them keeps it open even with other keys held.
[[nodiscard]] bool close_condition(const engine::Input& in) {
  return in.held(engine::key::any) && !in.held(engine::key::add) &&
         !in.held(engine::key::subtract) && !in.held(engine::key::insert);
}

// The on-screen controls' left and right key regions cover most of the
// screen, the panel's buttons included, and stay in force while the panel is
// open. A touch (or the held mouse button) on the panel is meant for the
// panel, so the keys it sends do not close it; a touch beside the panel, or
// a key on the keyboard, still does.
[[nodiscard]] bool pointer_on_panel(const engine::Input& in, const engine::Entity& panel) {
  const engine::Vec2 p = in.pointer_world();
  return in.pointer_held() && panel.box().contains(p.x, p.y);
}

void panel_update(engine::World& w, engine::Entity& panel) {
  const engine::Input& in = w.input();
  if (pointer_on_panel(in, panel) && !in.held_on_keyboard(engine::key::any)) return;
  if (close_condition(in)) destroyShop(w);
}

// ---- The buttons

template <Kind Screen>
void category_pressed(engine::World& w, engine::Entity&) {
  auto& s = core::state(w);
  if (s.lastShopView != 20) return;
  for (Kind k : kButtonKinds) w.destroy_all(k);  // this button too; the rule goes on
  w.create(Screen, s.shopX, s.shopY);
}

void backout_pressed(engine::World& w, engine::Entity&) {
  if (core::state(w).lastShopView == 20) destroyShop(w);
}

}  // namespace

void define_shop_kinds(engine::KindRegistry& r) {
  r.define(Kind::shop, {.sprite = "shop",
                        .box = kShopBox,
                        .layer = 0,
                        .create = shop_create,
                        .timer = shop_timer,
                        .pointer_pressed = shop_pressed});
  r.define(Kind::shop_in, {.sprite = "shop_in",
                           .box = {0, 0, 256, 256},
                           .layer = kLayerPanel,
                           .create = panel_create,
                           .timer = panel_timer,
                           .update = panel_update});
  constexpr engine::Rect kButtonBox{0, 0, 250, 50};
  r.define(Kind::shop_robot, {.sprite = "shop_robot",
                              .box = kButtonBox,
                              .layer = kLayerPanelButtons,
                              .pointer_pressed = category_pressed<Kind::shop_in_robot>});
  r.define(Kind::shop_mining, {.sprite = "shop_mining",
                               .box = kButtonBox,
                               .layer = kLayerPanelButtons,
                               .pointer_pressed = category_pressed<Kind::shop_in_mining>});
  r.define(Kind::shop_special, {.sprite = "shop_special",
                                .box = kButtonBox,
                                .layer = kLayerPanelButtons,
                                .pointer_pressed = category_pressed<Kind::shop_in_special>});
  r.define(Kind::shop_backout, {.sprite = "shop_backout",
                                .box = kButtonBox,
                                .layer = kLayerPanelButtons,
                                .pointer_pressed = backout_pressed});
}

}  // namespace economy
