#include "frontend/controls.h"

#include <array>
#include <bitset>

#include "tests/frontend/frontend_fixture.h"

namespace frontend_test {
namespace {

using engine::key::escape;
using engine::key::left;
using engine::key::right;
using engine::key::space;
constexpr int kJump = engine::key::letter('T');
constexpr int kSpecial = engine::key::letter('M');
constexpr std::array kCodes = {escape, kSpecial, left, right, kJump, space};

class Controls : public FrontendFixture {
 protected:
  void enter_game_from_menu() {
    start_menu();
    w().enter_scene("room_default");
    frames(1);
  }
  // The codes held while the finger lies at the overlay point.
  std::bitset<kCodes.size()> held_at(double ox, double oy) {
    touch_down(ox, oy);
    frames(1);
    std::bitset<kCodes.size()> held;
    for (std::size_t i = 0; i < kCodes.size(); ++i) held[i] = input().held(kCodes[i]);
    touch_up();
    frames(1);
    return held;
  }
};

// Points on and between the regions, near their edges. Bits in the order of
// kCodes: Escape, M, Left, Right, T, Space.
TEST_F(Controls, EachRegionSendsItsKeyAndTheGapsSendNone) {
  enter_game_from_menu();
  struct Case {
    double ox, oy;
    const char* held;  // read right to left, as std::bitset prints
  };
  const Case kCases[] = {
      {297, 11, "000001"},   // the menu button
      {200, 30, "000010"},   // "S": the specials toolbar
      {5, 230, "000100"},    // the bottom-left corner of the left part
      {160, 60, "000100"},   // the left part's right edge
      {193, 60, "001000"},   // the right part
      {177, 129, "010000"},  // jump, at the screen's centre
      {161, 113, "010000"},  // jump's top-left corner, not the left part
      {176, 100, "000000"},  // the column between the two parts, above jump
      {176, 150, "000000"},  // and below it
      {100, 40, "000000"},   // the top bar
      {300, 212, "101000"},  // the fire button over the right part
      {300, 230, "100000"},  // the fire button below the right part
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(held_at(c.ox, c.oy).to_string(), c.held) << "at " << c.ox << ", " << c.oy;
  }
}

TEST_F(Controls, RegionsTakeTheCodesTheKeyVariablesHoldAtCreation) {
  start_menu();
  s().k_left = engine::key::letter('A');
  w().enter_scene("room_default");
  frames(1);
  touch_down(40, 200);
  frames(1);
  EXPECT_TRUE(input().held(engine::key::letter('A')));
  EXPECT_FALSE(input().held(left));
}

// They belong to no scene: they outlive the game scene, work in the menus and
// add up at every entry into the game.
TEST_F(Controls, RegionsOutliveTheGameSceneAndAddUp) {
  enter_game_from_menu();
  EXPECT_EQ(input().region_count(), kCodes.size());
  input().key_down(escape);
  frames(2);
  input().key_up(escape);
  ASSERT_EQ(w().scene_name(), "menu_options");
  EXPECT_EQ(input().region_count(), kCodes.size());
  EXPECT_EQ(held_at(40, 200).to_string(), "000100");
  w().enter_scene("room_default");
  EXPECT_EQ(input().region_count(), 2 * kCodes.size());
}

// The menu button is drawn over its region in the overlay, and the touch-area
// map at the overlay's corner. Once the entity is gone (the shop panel removes
// it) the button is no longer drawn, yet its region still pauses the game.
TEST_F(Controls, MenuButtonGoesWithItsEntityButItsRegionStays) {
  enter_game_from_menu();
  EXPECT_EQ(overlay_sprites("sp_menu", frontend::kMenuButton.x, frontend::kMenuButton.y), 1);
  EXPECT_EQ(overlay_sprites("controls_background", 0, 0), 1);
  w().destroy_all(Kind::controls_master);
  frames(1);
  EXPECT_EQ(overlay_sprites("sp_menu", frontend::kMenuButton.x, frontend::kMenuButton.y), 0);
  touch_down(297, 11);
  frames(2);
  EXPECT_EQ(w().scene_name(), "menu_options");
  EXPECT_EQ(s().pausedRoom, 2);
}

}  // namespace
}  // namespace frontend_test
