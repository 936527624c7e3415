#include "economy/specials.h"

#include <string>

#include "core/kinds.h"
#include "core/text.h"
#include "economy/shop.h"
#include "economy/upgrades.h"
#include "player/camera.h"

namespace economy {

using core::Kind;

namespace {

constexpr std::size_t kRows = kSpecials.size();
constexpr double kCapPerCargoLevel = 20;

// Over the shop panel and the world, under the HUD that draws the icons.
constexpr int kLayerToolbar = 950;
// The toolbar's shape is its sprite's rectangle: a press inside it is a
// press on the toolbar. Its collision box is a point all the same, so that no
// query takes it for what fills a cell (the save probes every cell centre,
// and an open toolbar over a dug tunnel would be written into it).
[[nodiscard]] engine::Rect toolbar_shape(const engine::World& w, const engine::Entity& bar) {
  if (bar.sprite < 0) return {bar.x(), bar.y(), 0, 0};
  const engine::SpriteInfo& art = w.catalog().sprites[static_cast<std::size_t>(bar.sprite)];
  return {bar.x(), bar.y(), static_cast<double>(art.width), static_cast<double>(art.height)};
}

[[nodiscard]] bool held(const core::ShopRow& row) { return row.level > engine::kTolerance; }

// Only the position changes. The surface is frozen when the robot comes
// from deep down, so the window of the view it is about to get is woken at
// once.
void send_robot_home(engine::World& w, engine::Entity& robot) {
  robot.set_position(kHomeSpot.x, kHomeSpot.y);
  player::wake_around_next_view(w);
}

}  // namespace

double specials_cap(const core::GameState& s) { return kCapPerCargoLevel * s.cargo_level(); }

// ---- The use routines: each does nothing while its row holds none.

namespace {

// The energy bar and the first aid kit: below 100 × the level, a whole
// maximum is added, not clamped here (the robot's next update clamps it), and
// the notice tells what was missing.
void fill_up(engine::World& w, std::size_t r, double core::GameState::*value,
             double core::GameState::*maximum, double level, std::string_view notice) {
  auto& s = core::state(w);
  core::ShopRow& row = s.player_shop_special[r];
  if (!held(row) || !(s.*value < 100 * level - engine::kTolerance)) return;
  const std::string restored = core::whole_number(s.*maximum - s.*value);
  row.level -= 1;
  s.*value += s.*maximum;
  s.newSpecialUsed = std::string(notice) + restored;
}

// A call for help and a teleport: the robot is put down on the surface; its
// speeds, timers and fall record stay as they were. Help brings the robot
// back, not its load; the money stays either way.
void go_home(engine::World& w, std::size_t r, bool empties_hold, std::string_view notice) {
  auto& s = core::state(w);
  core::ShopRow& row = s.player_shop_special[r];
  engine::Entity* robot = w.first(Kind::player);
  if (!held(row) || robot == nullptr) return;
  row.level -= 1;
  send_robot_home(w, *robot);
  if (empties_hold) empty_hold(s);
  s.newSpecialUsed = std::string(notice);
}

}  // namespace

void useEnergyBar(engine::World& w) {
  const auto& s = core::state(w);
  fill_up(w, 0, &core::GameState::player_energy, &core::GameState::player_energy_max,
          s.energy_level(), "Full Energy");
}

void useFirstAidKit(engine::World& w) {
  const auto& s = core::state(w);
  fill_up(w, 1, &core::GameState::player_health, &core::GameState::player_health_max,
          s.build_level(), "Full Health");
}

void useCallForHelp(engine::World& w) { go_home(w, 2, true, "Called for Help"); }

void useTeleportHome(engine::World& w) { go_home(w, 3, false, "Teleported Home"); }

void useTNT(engine::World& w) {
  auto& s = core::state(w);
  core::ShopRow& row = s.player_shop_special[4];
  const engine::Entity* robot = w.first(Kind::player);
  if (!held(row) || robot == nullptr) return;
  w.create(Kind::tnt, robot->x() + 12, robot->y());
  row.level -= 1;
  s.newSpecialUsed = "Deployed TNT";
}

// ---- Opening the toolbar

void open_specials_toolbar_rule(engine::World& w) {
  const auto key =
      static_cast<int>(engine::index_of(core::state(w).k_special, engine::Input::kCodes));
  if (!w.input().released(key)) return;
  if (w.count(Kind::shop_specials_toolbar) > 0) return;
  w.create(Kind::shop_specials_toolbar, w.view().left + 50, w.view().top + 50);
}

namespace {

// ---- The specials screen

void screen_create(engine::World& w, engine::Entity& e) {
  add_item_regions(w, e);
  core::state(w).lastShopView = kSpecialsView;
}

// Next, previous, purchase, in this order. A quantity at or above the cap
// counts as maxed: a save can hold more than the cap (an older or edited
// file, or a cargo level lowered by hand), and the screen must then say so
// rather than show a price that buys nothing.
void screen_update(engine::World& w, engine::Entity&) {
  auto& s = core::state(w);
  step_item_index(w, kRows);
  if (!w.input().pressed(engine::key::insert)) return;
  s.maxedOut = 0;
  const std::size_t r = engine::index_of(s.index, kRows);
  core::ShopRow& row = s.player_shop_special[r];
  if (row.level >= specials_cap(s) - engine::kTolerance) {
    s.maxedOut = 1;
    return;
  }
  const double price = kSpecials[r].price;
  if (s.player_money >= price - engine::kTolerance) {
    row.level += 1;
    s.player_money -= price;
  }
}

// The sprite has one frame per item, each with its own picture.
void screen_draw(engine::World& w, engine::Entity& e) {
  const auto& s = core::state(w);
  const std::size_t r = engine::index_of(s.index, kRows);
  const core::ShopRow& row = s.player_shop_special[r];
  draw_item_screen_top(w, e, static_cast<double>(r), row.name);
  auto& p = w.paint();
  const double x = e.x();
  const double y = e.y();
  if (engine::nearly(row.owned, 0)) {
    p.text(x + 129, y + 220, "Purchase");
    if (engine::nearly(s.maxedOut, 0)) {
      p.text(x + 129, y + 230, "Cost: " + core::whole_number(kSpecials[r].price));
    } else {
      p.text(x + 125, y + 230, "MAXED OUT!");
    }
  }
  p.text(x + 130, y + 180, "Quantity: " + core::whole_number(row.level));
  p.set_align(engine::Align::left);
}

// ---- The toolbar

// Its own fields: the handle of each held row's key region (0 for none).
constexpr std::array<std::string_view, kRows> kToolbarFields = {"special1", "special2", "special3",
                                                                "special4", "special5"};

void toolbar_create(engine::World& w, engine::Entity& bar) {
  const auto& s = core::state(w);
  for (std::size_t r = 0; r < kRows; ++r) {
    const int f = static_cast<int>(r);
    bar.field(f) = 0;
    if (!held(s.player_shop_special[r])) continue;
    const Special& sp = kSpecials[r];
    bar.field(f) = w.input().add_region(
        {sp.region_at.x, sp.region_at.y, kToolbarRegionSize, kToolbarRegionSize}, sp.key);
  }
}

void toolbar_destroy(engine::World& w, engine::Entity& bar) {
  for (std::size_t r = 0; r < kRows; ++r) {
    const int handle = static_cast<int>(bar.field(static_cast<int>(r)));
    if (handle != 0) w.input().remove_region(handle);
  }
}

// Every key pressed this frame uses its special, in row order, and the
// toolbar goes after the first; a key whose special is used up still closes
// it. The outside-press test runs even when a key has removed the toolbar.
void toolbar_update(engine::World& w, engine::Entity& bar) {
  const engine::Input& in = w.input();
  for (const Special& sp : kSpecials) {
    if (!in.pressed(sp.key)) continue;
    sp.use(w);
    w.destroy(bar);  // destroying it again does nothing
  }
  const engine::Vec2 p = in.pointer_world();
  if (in.pointer_pressed() && !toolbar_shape(w, bar).contains(p.x, p.y)) destroyShop(w);
}

}  // namespace

void define_specials_kinds(engine::KindRegistry& r) {
  r.define(Kind::shop_in_special, {.sprite = "shop_in_special",
                                   .box = kItemScreenBox,
                                   .layer = kLayerItemScreen,
                                   .create = screen_create,
                                   .update = screen_update,
                                   .destroy = remove_item_regions,
                                   .draw = screen_draw,
                                   .fields = kItemScreenFields});
  r.define(Kind::shop_specials_toolbar, {.sprite = "shop_specials_toolbar",
                                         .box = {0, 0, 0, 0},
                                         .layer = kLayerToolbar,
                                         .create = toolbar_create,
                                         .update = toolbar_update,
                                         .destroy = toolbar_destroy,
                                         .fields = kToolbarFields});
}

}  // namespace economy
