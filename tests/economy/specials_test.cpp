// The specials screen's purchases against the cap, the use routines, and the
// toolbar's key regions, which must never outlive it.
#include "economy/specials.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "economy/shop.h"
#include "engine/input.h"
#include "player/robot.h"
#include "tests/economy/fixture.h"

namespace {

using core::Kind;
namespace key = engine::key;

// Adds set-up steps for the specials screen and the toolbar to the running game scene. The tests
// compare input region counts before and after, since a region left behind by a closed view would
// still react to touches.
class Specials : public economy_test::GameScene {
 protected:
  // The specials screen over a panel, as its category button makes it.
  void open_screen() {
    // The panel comes first and gets ten frames before the item screen is made at its shopX and
    // shopY. The two checks on lastShopView confirm each stage. A failed assertion leaves only
    // this helper, not the test that called it.
    w().create(Kind::shop_in, 91, 69);
    frames(10);
    ASSERT_EQ(s().lastShopView, 20);
    w().create(Kind::shop_in_special, s().shopX, s().shopY);
    ASSERT_EQ(s().lastShopView, 26);
  }
  // Quantities go into the rows' level field, in the row order energy bar, first aid kit, call for
  // help, teleport, TNT.
  void set_held(std::array<double, 5> quantities) {
    for (std::size_t r = 0; r < quantities.size(); ++r) {
      s().player_shop_special[r].level = quantities[r];
    }
  }
  // Where the special key opens it: the view's top-left corner + (50, 50).
  void open_toolbar() {
    w().create(Kind::shop_specials_toolbar, w().view().left + 50, w().view().top + 50);
  }
  // Null once the toolbar is gone, which is how the tests see that it closed.
  engine::Entity* toolbar() { return w().first(Kind::shop_specials_toolbar); }
};

TEST_F(Specials, PurchasesStopAtTwentyPerCargoLevel) {
  struct Case {
    const char* what;
    double cargo_level;
    std::size_t row;
    double quantity, money;
    double want_quantity, want_money, want_maxed;
  };
  // The cap is 20 times the cargo level, and a purchase needs the quantity to be below it. With 19
  // held and exactly 25 money the bar is bought, leaving 20 and 0. A quantity already above the
  // cap, such as 35, is neither trimmed nor charged for. Being short of money is not being maxed
  // out, so that case leaves the flag at 0.
  constexpr Case kCases[] = {
      {"the 20th with exactly the price", 1, 0, 19, 25, 20, 0, 0},
      {"at the cap", 1, 0, 20, 500, 20, 500, 1},
      {"above the cap, as a save can hold", 1, 1, 35, 500, 35, 500, 1},
      {"a cargo level lowered by hand", 1, 2, 40, 500, 40, 500, 1},
      {"short of money", 1, 3, 0, 49.5, 0, 49.5, 0},
      {"TNT costs 50", 1, 4, 0, 50, 1, 0, 0},
      {"level 2 goes past 20", 2, 0, 20, 25, 21, 0, 0},
      {"level 2 takes the 40th", 2, 1, 39, 30, 40, 5, 0},
      {"level 2 stops at 40", 2, 1, 40, 30, 40, 30, 1},
  };
  // The screen stays open for all cases, so each one must set every value it depends on, the
  // maxedOut flag included.
  open_screen();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    s().player_shop_mining[1].level = c.cargo_level;
    s().player_shop_special[c.row].level = c.quantity;
    s().player_money = c.money;
    // The index selects the row that the insert key buys from.
    s().index = static_cast<double>(c.row);
    s().maxedOut = 0;
    tap_key(key::insert);
    EXPECT_DOUBLE_EQ(s().player_shop_special[c.row].level, c.want_quantity);
    EXPECT_DOUBLE_EQ(s().player_money, c.want_money);
    EXPECT_DOUBLE_EQ(s().maxedOut, c.want_maxed);
    // One more frame, so that the drawing reflects the flag the purchase has just set.
    frames();
    EXPECT_EQ(drawn("MAXED OUT!"), c.want_maxed > 0 ? 1 : 0);
  }
  // Counted over the whole table, which includes purchases that succeed: none of them may start
  // this sound.
  EXPECT_EQ(audio().starts("player_buy_something_at_shop"), 0);
}

TEST_F(Specials, EachItemShowsItsOwnPicture) {
  open_screen();
  // A double, since it is compared with the sprite's frame, which is the row number.
  for (double row = 0; row < 5; ++row) {
    frames();
    const engine::SpriteCmd* picture = nullptr;
    for (const auto& cmd : w().draw_list().world) {
      const auto* c = std::get_if<engine::SpriteCmd>(&cmd);
      // Keeps the last match, so if the sprite is drawn more than once the topmost one is checked.
      if (c != nullptr && c->sprite == w().sprite("shop_in_special")) picture = c;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_DOUBLE_EQ(picture->frame, row);
    EXPECT_DOUBLE_EQ(picture->xscale, 0.5);
    EXPECT_DOUBLE_EQ(picture->yscale, 0.5);
    // Moves the screen on to the next row for the following pass.
    tap_key(key::add);
  }
}

TEST_F(Specials, TheScreensRegionsGoWithThePanel) {
  // Taken before the panel opens, so the last check covers both the regions of the screen and any
  // the panel itself adds.
  const std::size_t before = input().region_count();
  open_screen();
  EXPECT_EQ(input().region_count(), before + 3);
  economy::destroyShop(w());
  EXPECT_EQ(input().region_count(), before);
}

// The toolbar adds a region for each special held, none for the others, and
// takes exactly those away when it goes, however it goes.
TEST_F(Specials, ToolbarRegionsAreThoseOfTheSpecialsHeldAndLeaveNoneBehind) {
  struct Case {
    const char* what;
    std::array<double, 5> held;
    int key;  // closes the toolbar; 0: the shop panel opening does
  };
  const Case kCases[] = {
      {"all five", {1, 1, 3, 1, 1}, key::numpad1},
      {"the last energy bar used", {1, 0, 0, 0, 0}, key::numpad1},
      {"only TNT, a key that finds nothing", {0, 0, 0, 0, 2}, key::numpad1 + 1},
      {"none at all", {0, 0, 0, 0, 0}, 0},
      {"two, the panel opening", {0, 4, 0, 5, 0}, 0},
      {"TNT within the tolerance of none", {0, 0, 0, 0, 1e-10}, 0},
  };
  s().player_energy = 50;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    set_held(c.held);
    const std::size_t before = input().region_count();
    open_toolbar();
    ASSERT_NE(toolbar(), nullptr);
    std::size_t held = 0;
    for (std::size_t r = 0; r < 5; ++r) {
      const double handle = toolbar()->field(static_cast<int>(r));
      EXPECT_EQ(handle > 0, c.held[r] >= 1) << "row " << r;
      if (c.held[r] >= 1) ++held;
    }
    EXPECT_EQ(input().region_count(), before + held);
    if (c.key != 0) {
      tap_key(c.key);
    } else {
      w().create(Kind::shop_in, 91, 69);
      economy::destroyShop(w());
    }
    EXPECT_EQ(toolbar(), nullptr);
    EXPECT_EQ(input().region_count(), before);
  }
}

// Leaving the game scene with the toolbar open, by the pause or by death,
// takes its regions too: they would go on sending keypad keys in the menus.
TEST_F(Specials, LeavingTheGameWithTheToolbarOpenLeavesNoRegionBehind) {
  struct Case {
    const char* what;
    bool die;
    std::string_view scene;
  };
  constexpr Case kCases[] = {{"pause", false, "menu_options"}, {"death", true, "menu_main"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The previous case ended in a menu, so the game scene has to be entered again before
    // counting.
    w().enter_scene("room_default");
    frames();
    const std::size_t before = input().region_count();
    open_toolbar();
    // A new game holds at least one of each special (1, 1, 3, 1, 1), hence five regions.
    ASSERT_EQ(input().region_count(), before + 5);
    if (c.die) {
      // Health at 0 is death, and one frame is enough to reach the main menu.
      s().player_health = 0;
      frames();
    } else {
      input().key_down(key::escape);
      frames(3);
      input().key_up(key::escape);
    }
    // Stops here if the scene did not change, as the region count would then say nothing about
    // leaving it.
    ASSERT_EQ(w().scene_name(), c.scene);
    EXPECT_EQ(input().region_count(), before);
    // Brings back health and the five specials, without which the next case could not open a full
    // toolbar.
    core::reset_to_new_game(s());
  }
}

TEST_F(Specials, TheUseRoutinesActOnlyWhenTheyCan) {
  using Use = void (*)(engine::World&);
  struct Case {
    const char* what;
    Use use;
    std::size_t row;
    double quantity;
    double level;  // energy level for the bar, build level for the kit
    double value;  // energy for the bar, health for the kit
    double maximum;
    std::optional<std::string> notice;  // none: nothing used
    double want_value;
  };
  const Case kCases[] = {
      {"bar at 37.4 of 100", economy::useEnergyBar, 0, 1, 1, 37.4, 100, "Full Energy63", 137.4},
      {"bar: a half rounds up", economy::useEnergyBar, 0, 1, 1, 37.5, 100, "Full Energy63", 137.5},
      {"bar at 150 of 200", economy::useEnergyBar, 0, 2, 2, 150, 200, "Full Energy50", 350},
      {"bar at full energy", economy::useEnergyBar, 0, 1, 1, 100, 100, std::nullopt, 100},
      {"bar: none held", economy::useEnergyBar, 0, 0, 1, 20, 100, std::nullopt, 20},
      {"kit at 63 of 100", economy::useFirstAidKit, 1, 1, 1, 63, 100, "Full Health37", 163},
      {"kit at 299 of 300", economy::useFirstAidKit, 1, 3, 3, 299, 300, "Full Health1", 599},
      {"kit at full health", economy::useFirstAidKit, 1, 1, 2, 200, 200, std::nullopt, 200},
      {"kit: none held", economy::useFirstAidKit, 1, 0, 1, 10, 100, std::nullopt, 10},
      {"kit: 1e-10 held is none", economy::useFirstAidKit, 1, 1e-10, 1, 10, 100, std::nullopt, 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    s().newSpecialUsed.reset();
    s().player_shop_special[c.row].level = c.quantity;
    const bool bar = c.row == 0;
    s().player_shop_robot[bar ? 1 : 0].level = c.level;
    (bar ? s().player_energy_max : s().player_health_max) = c.maximum;
    double& value = bar ? s().player_energy : s().player_health;
    value = c.value;
    c.use(w());
    EXPECT_DOUBLE_EQ(value, c.want_value);
    EXPECT_EQ(s().newSpecialUsed, c.notice);
    EXPECT_DOUBLE_EQ(s().player_shop_special[c.row].level, c.quantity - (c.notice ? 1 : 0));
  }
}

// A charge is set beside the robot's feet only while one is held; a quantity
// within the tolerance of none holds none.
TEST_F(Specials, TNTIsSetOnlyWhileAChargeIsHeld) {
  struct Case {
    double quantity;
    bool placed;
  };
  const Case kCases[] = {{2, true}, {1, true}, {0, false}, {1e-10, false}, {-1, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.quantity);
    w().destroy_all(Kind::tnt);
    s().newSpecialUsed.reset();
    s().player_shop_special[4].level = c.quantity;
    economy::useTNT(w());
    ASSERT_EQ(w().count(Kind::tnt), c.placed ? 1 : 0);
    EXPECT_DOUBLE_EQ(s().player_shop_special[4].level, c.quantity - (c.placed ? 1 : 0));
    EXPECT_EQ(s().newSpecialUsed.has_value(), c.placed);
    if (c.placed) {
      EXPECT_DOUBLE_EQ(w().first(Kind::tnt)->x(), robot().x() + 12);
    }
  }
}

// The special key is a number of the state record: whatever it holds, it is
// read as a key code of the key table, never cast past it.
TEST_F(Specials, AnyNumberInTheSpecialKeyReadsAsAKeyCode) {
  struct Case {
    double k_special;
    bool opens_on_m;
  };
  const Case kCases[] = {
      {77, true},     {77.4, true}, {std::numeric_limits<double>::quiet_NaN(), false},
      {1e300, false}, {-5, false},  {-1e300, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.k_special);
    w().destroy_all(Kind::shop_specials_toolbar);
    s().k_special = c.k_special;
    tap_key(key::letter('M'));
    frames();
    EXPECT_EQ(toolbar() != nullptr, c.opens_on_m);
  }
}

TEST_F(Specials, CallForHelpEmptiesTheHoldAndTeleportKeepsIt) {
  struct Case {
    const char* what;
    void (*use)(engine::World&);
    std::size_t row;
    const char* notice;
    bool keeps_hold;
  };
  constexpr Case kCases[] = {
      {"call for help", economy::useCallForHelp, 2, "Called for Help", false},
      {"teleport home", economy::useTeleportHome, 3, "Teleported Home", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    robot().set_position(300, 2000);
    robot().vspeed = 4;
    const double timer = robot().timers[player::kActivationTimer];
    for (const economy::SalePrice& p : economy::kSalePrices) s().*p.counter = 1;
    s().player_money = 1234;
    s().player_shop_special[c.row].level = 1;
    c.use(w());
    EXPECT_DOUBLE_EQ(robot().x(), 950);
    EXPECT_DOUBLE_EQ(robot().y(), 150);
    EXPECT_DOUBLE_EQ(robot().vspeed, 4);  // only the position changes
    EXPECT_DOUBLE_EQ(robot().timers[player::kActivationTimer], timer);
    EXPECT_DOUBLE_EQ(core::currentCargoTotal(s()), c.keeps_hold ? 12 : 0);
    EXPECT_DOUBLE_EQ(s().player_money, 1234);
    EXPECT_EQ(s().newSpecialUsed, c.notice);
    EXPECT_DOUBLE_EQ(s().player_shop_special[c.row].level, 0);
    // With none left, nothing moves.
    robot().set_position(300, 2000);
    s().newSpecialUsed.reset();
    c.use(w());
    EXPECT_DOUBLE_EQ(robot().y(), 2000);
    EXPECT_FALSE(s().newSpecialUsed.has_value());
  }
}

// The outside-press test runs in the frame a key removed the toolbar too.
// Keypad + held keeps the panel's own close condition from closing it.
TEST_F(Specials, APressOutsideClosesThePanelEvenInTheFrameAKeyClosesTheToolbar) {
  set_held({1, 0, 0, 0, 0});
  s().player_energy = 50;
  w().create(Kind::shop_in, 91, 69);
  open_toolbar();
  input().key_down(key::add);
  frames();
  // Confirms that the panel is still open with the toolbar beside it; otherwise its absence at the
  // end would prove nothing.
  ASSERT_EQ(w().count(Kind::shop_in), 1);
  // The key and the press both go down before the next frame, so the game meets them together.
  input().key_down(key::numpad1);
  const engine::View& v = w().view();
  // Over the view's top bar, clear of the toolbar and of every key region.
  input().touch_down(engine::Input::kMouse, {137.0 / v.width, 14.0 / v.height});
  frames();
  input().key_up(key::numpad1);
  input().key_up(key::add);
  input().touch_up(engine::Input::kMouse);
  EXPECT_EQ(toolbar(), nullptr);
  EXPECT_EQ(w().count(Kind::shop_in), 0);
  // The bar was really used in that same frame: energy 50 of 100 lacked 50.
  EXPECT_EQ(s().newSpecialUsed, "Full Energy50");
}

}  // namespace
