// The robot and mining upgrade screens, opened the way the player opens them:
// the panel, its category list, then a category button.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "economy/shop.h"
#include "economy/upgrades.h"
#include "engine/input.h"
#include "tests/economy/fixture.h"

namespace {

using core::Kind;
namespace key = engine::key;

constexpr std::string_view kBuySound = "player_buy_something_at_shop";

class UpgradeScreens : public economy_test::GameScene {
 protected:
  // Opens the panel and presses the category button of the kind; the screen
  // then stands at the panel's place. Returns the screen.
  engine::Entity& open(Kind screen) {
    w().create(Kind::shop_in, 91, 69);
    frames(10);
    EXPECT_EQ(s().lastShopView, 20);
    // Left of the shop building, so that the tap lands on the button alone.
    const double button_y = screen == Kind::shop_in_robot    ? 111
                            : screen == Kind::shop_in_mining ? 166
                                                             : 218;
    tap_at(120, button_y + 25);
    engine::Entity* e = w().first(screen);
    EXPECT_NE(e, nullptr);
    frames();  // a frame without the tap, to draw the screen as it stands
    return *e;
  }
  core::ShopRow& row(Kind screen, int r) {
    return screen == Kind::shop_in_robot ? s().player_shop_robot[r] : s().player_shop_mining[r];
  }
};

// Death leaves the game scene without the entities' destroy rules: the panel
// and whatever screen is on it must still take their key regions with them,
// or the menus would go on sending the screens' keys.
TEST_F(UpgradeScreens, DyingWithTheShopOpenLeavesNoRegionBehind) {
  struct Case {
    const char* what;
    Kind screen;  // the panel alone: the panel's own kind
    int frames;   // after the panel is made, for the panel alone
  };
  constexpr Case kCases[] = {
      {"the panel opening", Kind::shop_in, 3},
      {"the category list", Kind::shop_in, 10},
      {"the robot screen", Kind::shop_in_robot, 0},
      {"the mining screen", Kind::shop_in_mining, 0},
      {"the specials screen", Kind::shop_in_special, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    w().enter_scene("room_default");
    frames();
    const std::size_t before = input().region_count();
    if (c.screen == Kind::shop_in) {
      w().create(Kind::shop_in, 91, 69);
      frames(c.frames);
    } else {
      open(c.screen);
      EXPECT_EQ(input().region_count(), before + 3);
    }
    s().player_health = 0;
    frames();
    ASSERT_EQ(w().scene_name(), "menu_main");
    EXPECT_EQ(input().region_count(), before);
    EXPECT_EQ(s().lastShopView, 0);
    core::reset_to_new_game(s());
  }
}

// The robot screen once showed a higher cost than it charged; both screens
// must show exactly what a purchase takes, at every level.
TEST_F(UpgradeScreens, EveryLevelShowsTheCostThatThePurchaseTakes) {
  struct Case {
    double level;
    double price;
  };
  constexpr Case kCases[] = {{1, 100}, {2, 250}, {3, 500}, {4, 1000}};
  for (Kind screen : {Kind::shop_in_robot, Kind::shop_in_mining}) {
    open(screen);
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(core::name_of(screen)) + " level " + std::to_string(c.level));
      row(screen, 0).level = c.level;
      s().player_money = c.price;
      frames();
      EXPECT_EQ(drawn("Upgrade Cost: " + core::whole_number(c.price)), 1);
      EXPECT_EQ(drawn("Level: " + core::whole_number(c.level)), 1);
      tap_key(key::insert);
      EXPECT_EQ(row(screen, 0).level, c.level + 1);
      EXPECT_EQ(s().player_money, 0);
    }
    economy::destroyShop(w());
  }
}

TEST_F(UpgradeScreens, RobotScreenAtBuildLevelOneShowsAndTakes100) {
  open(Kind::shop_in_robot);
  s().player_money = 100;
  frames();
  EXPECT_EQ(drawn("Build Upgrade"), 1);
  EXPECT_EQ(drawn("UPGRADE"), 1);
  EXPECT_EQ(drawn("Upgrade Cost: 100"), 1);
  EXPECT_EQ(drawn("Upgrade Cost: 250"), 0);
  tap_key(key::insert);
  EXPECT_EQ(s().build_level(), 2);
  EXPECT_EQ(s().player_money, 0);
  EXPECT_EQ(audio().starts(kBuySound), 1);
}

TEST_F(UpgradeScreens, ShortOfMoneyTheRobotScreenSoundsAndTheMiningScreenStaysSilent) {
  open(Kind::shop_in_robot);
  s().player_money = 99;
  s().soundVolume = 0.6;
  tap_key(key::insert);
  EXPECT_EQ(s().build_level(), 1);
  EXPECT_EQ(s().player_money, 99);
  EXPECT_EQ(audio().starts(kBuySound), 1);
  EXPECT_DOUBLE_EQ(audio().volume(kBuySound), 0.6);  // 1 × the sound volume
  economy::destroyShop(w());

  open(Kind::shop_in_mining);
  s().player_shop_mining[1].level = 4;
  s().index = 1;
  s().player_money = 999;
  tap_key(key::insert);
  EXPECT_EQ(s().cargo_level(), 4);
  EXPECT_EQ(s().player_money, 999);
  s().player_money = 1000;
  tap_key(key::insert);
  EXPECT_EQ(s().cargo_level(), 5);
  EXPECT_EQ(s().player_money, 0);
  EXPECT_EQ(audio().starts(kBuySound), 1);  // only the robot screen's
}

TEST_F(UpgradeScreens, TopLevelShowsInfiniteThenMaxedOutUntilAnotherKey) {
  open(Kind::shop_in_robot);
  s().player_shop_robot[0].level = 5;
  s().player_money = 5000;
  frames();
  EXPECT_EQ(drawn("Upgrade Cost: Infinite"), 1);
  tap_key(key::insert);
  EXPECT_EQ(s().maxedOut, 1);
  EXPECT_EQ(s().player_money, 5000);
  EXPECT_EQ(audio().starts(kBuySound), 0);
  frames();
  EXPECT_EQ(drawn("MAXED OUT!"), 1);
  EXPECT_EQ(drawn("Upgrade Cost: Infinite"), 0);

  // It carries over to the next screen until one of its keys is pressed there.
  economy::destroyShop(w());
  EXPECT_EQ(s().maxedOut, 1);
  open(Kind::shop_in_mining);
  EXPECT_EQ(drawn("MAXED OUT!"), 1);
  tap_key(key::add);
  frames();
  EXPECT_EQ(s().maxedOut, 0);
  EXPECT_EQ(drawn("MAXED OUT!"), 0);
  EXPECT_EQ(drawn("Upgrade Cost: 100"), 1);
}

// Every text of a screen is centred on its place relative to the screen, in
// the HUD font and white. An item whose purchased flag is 0 shows "PURCHASE"
// instead of "UPGRADE" and no cost line, yet sells its next level all the same.
TEST_F(UpgradeScreens, TextsStandCentredAtTheirPlacesAndTheFlagOnlyChangesTheWords) {
  const engine::Entity& screen = open(Kind::shop_in_robot);
  struct Case {
    std::string_view text;
    double dx, dy;  // from the screen's position
  };
  auto expect_at = [&](const Case& c) {
    SCOPED_TRACE(std::string(c.text));
    const engine::TextCmd* t = text_cmd(c.text);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->x, screen.x() + c.dx);
    EXPECT_DOUBLE_EQ(t->y, screen.y() + c.dy);
    EXPECT_EQ(t->align, engine::Align::center);
    EXPECT_EQ(t->color, engine::kWhite);
    EXPECT_EQ(t->font, w().font("font_game_hud"));
  };
  constexpr Case kUpgradeForm[] = {{"Build Upgrade", 125, 70},
                                   {"UPGRADE", 129, 220},
                                   {"Upgrade Cost: 100", 129, 230},
                                   {"Level: 1", 128, 180}};
  for (const Case& c : kUpgradeForm) expect_at(c);

  s().maxedOut = 1;
  frames();
  expect_at({"MAXED OUT!", 125, 230});
  EXPECT_EQ(drawn("Upgrade Cost: 100"), 0);

  // Not purchased: neither the cost nor "MAXED OUT!" is shown, whatever maxedOut says.
  s().player_shop_robot[0].owned = 0;
  frames();
  expect_at({"PURCHASE", 129, 220});
  expect_at({"Level: 1", 128, 180});
  EXPECT_EQ(drawn("UPGRADE"), 0);
  EXPECT_EQ(drawn("MAXED OUT!"), 0);
  s().maxedOut = 0;
  frames();
  EXPECT_EQ(drawn("Upgrade Cost: 100"), 0);
  s().player_money = 100;
  tap_key(key::insert);
  EXPECT_EQ(s().build_level(), 2);
  EXPECT_EQ(s().player_money, 0);
}

TEST_F(UpgradeScreens, NextAndPreviousWrapAroundTheThreeItems) {
  open(Kind::shop_in_mining);
  EXPECT_EQ(drawn("Lighting Upgrade"), 1);
  struct Step {
    int key;
    double index;
    std::string_view name;
  };
  constexpr Step kSteps[] = {
      {key::subtract, 2, "Miner Upgrade"}, {key::add, 0, "Lighting Upgrade"},
      {key::add, 1, "Cargo Upgrade"},      {key::add, 2, "Miner Upgrade"},
      {key::add, 0, "Lighting Upgrade"},
  };
  for (const auto& step : kSteps) {
    tap_key(step.key);
    frames();
    EXPECT_EQ(s().index, step.index) << step.name;
    EXPECT_EQ(drawn(step.name), 1);
  }
  EXPECT_EQ(s().lastShopView, 25);  // the screen keys never close the panel
}

TEST_F(UpgradeScreens, NextAndPurchaseInOneFrameBuyTheNextItem) {
  open(Kind::shop_in_robot);
  s().player_money = 100;
  tap_keys({key::add, key::insert});
  EXPECT_EQ(s().index, 1);
  EXPECT_EQ(s().build_level(), 1);
  EXPECT_EQ(s().energy_level(), 2);
  EXPECT_EQ(s().player_money, 0);
}

TEST_F(UpgradeScreens, KeyRegionsSendTheScreenKeysAndGoWithTheScreen) {
  const std::size_t before = input().region_count();
  open(Kind::shop_in_robot);
  ASSERT_EQ(input().region_count(), before + 3);
  s().player_money = 100;

  touch_overlay(66 + 15, 119 + 38);  // the previous-item arrow
  EXPECT_EQ(s().index, 2);
  touch_overlay(221 + 15, 119 + 38);  // the next-item arrow
  EXPECT_EQ(s().index, 0);
  touch_overlay(65 + 90, 204 + 15);  // the purchase button
  EXPECT_EQ(s().build_level(), 2);
  EXPECT_EQ(s().lastShopView, 23);  // touches on the screen leave the panel open

  economy::destroyShop(w());
  EXPECT_EQ(input().region_count(), before);
  EXPECT_EQ(w().count(Kind::shop_in_robot), 0);
  EXPECT_EQ(s().lastShopView, 0);
}

// Levels outside 1 to 5 come only from an edited save; the screen shows and
// sells as for the nearest level in range and never reads past its tables.
TEST_F(UpgradeScreens, LevelsOutsideTheRangeReadAsTheNearestLevel) {
  open(Kind::shop_in_robot);
  // The booster row: a build or energy level of 0 would end the game.
  tap_key(key::subtract);
  ASSERT_EQ(s().index, 2);
  core::ShopRow& booster = s().player_shop_robot[2];
  booster.level = 0;
  s().player_money = 100;
  frames();
  EXPECT_EQ(drawn("Level: 1"), 1);
  EXPECT_EQ(drawn("Upgrade Cost: 100"), 1);
  tap_key(key::insert);
  EXPECT_EQ(booster.level, 2);
  EXPECT_EQ(s().player_money, 0);

  booster.level = 7;
  s().player_money = 5000;
  frames();
  EXPECT_EQ(drawn("Upgrade Cost: Infinite"), 1);
  tap_key(key::insert);
  EXPECT_EQ(booster.level, 7);
  EXPECT_EQ(s().player_money, 5000);
  EXPECT_EQ(s().maxedOut, 1);
  EXPECT_EQ(audio().starts(kBuySound), 1);  // only the purchase at level 0

  s().maxedOut = 0;
  booster.level = 2.5;
  s().player_money = 250;
  frames();
  EXPECT_EQ(drawn("Upgrade Cost: 250"), 1);
  tap_key(key::insert);
  EXPECT_EQ(booster.level, 3);
  EXPECT_EQ(s().player_money, 0);

  // An index set out of range reads the nearest row and wraps back in.
  s().index = 9;
  frames();
  EXPECT_EQ(drawn("Booster Upgrade"), 1);
  tap_key(key::add);
  EXPECT_EQ(s().index, 0);
}

}  // namespace
