#include "frontend/keys.h"

#include <optional>
#include <string>

#include "tests/frontend/frontend_fixture.h"

namespace frontend_test {
namespace {

namespace key = engine::key;
namespace pad = engine::key::pad;

enum class Open { nothing, toolbar, item_screen };

struct AliasCase {
  std::string name;
  Open open;
  int code;  // as the keyboard or the gamepad sends it
  int seen;  // as the rules see it
};

class Keys : public FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    start_menu();
    w().enter_scene("room_default");
    frames(2);
  }
  void open(Open what) {
    if (what == Open::toolbar) static_cast<void>(w().create(Kind::shop_specials_toolbar, 0, 0));
    if (what == Open::item_screen) static_cast<void>(w().create(Kind::shop_in_mining, 91, 69));
  }
};

// The laptop aliases and the gamepad's codes, with what must be open for them.
TEST_F(Keys, AliasesReachTheRulesAsTheCodesTheyStandFor) {
  const AliasCase cases[] = {
      {"main-row plus", Open::nothing, key::oem_plus, key::add},
      {"main-row minus", Open::nothing, key::oem_minus, key::subtract},
      {"Return on an item screen", Open::item_screen, key::enter, key::insert},
      {"Return in play", Open::nothing, key::enter, key::enter},
      {"digit 1 with the toolbar", Open::toolbar, '1', key::numpad1},
      {"digit 5 with the toolbar", Open::toolbar, '5', key::numpad1 + 4},
      {"digit 1 in play", Open::nothing, '1', '1'},
      {"digit 6 with the toolbar", Open::toolbar, '6', '6'},
      {"pad X fires", Open::nothing, pad::x, key::space},
      {"pad X fires with the toolbar", Open::toolbar, pad::x, key::space},
      {"right trigger with the toolbar", Open::toolbar, pad::right_trigger, key::numpad1 + 4},
      {"right trigger in play", Open::nothing, pad::right_trigger, pad::right_trigger},
      {"pad Y", Open::nothing, pad::y, key::letter('M')},
      {"D-pad left steps", Open::nothing, pad::dpad_left, key::left},
      {"D-pad left with the toolbar", Open::toolbar, pad::dpad_left, key::numpad1},
      {"D-pad down with the toolbar", Open::toolbar, pad::dpad_down, key::numpad1 + 3},
      {"D-pad right on an item screen", Open::item_screen, pad::dpad_right, key::add},
      {"pad A on an item screen", Open::item_screen, pad::a, key::insert},
      {"left stick right", Open::nothing, pad::left_stick_right, key::right},
      {"pad Back", Open::nothing, pad::back, pad::back},
      // Last: Escape pauses the game.
      {"pad Start", Open::nothing, pad::start, key::escape},
  };
  for (const AliasCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.open);
    input().key_down(c.code);
    frames(1);
    EXPECT_TRUE(input().pressed(c.seen));
    EXPECT_TRUE(input().held(key::any));
    if (c.seen != c.code) {
      EXPECT_FALSE(input().held(c.code));
    }
    input().key_up(c.code);
    frames(1);
    EXPECT_TRUE(input().released(c.seen));
    w().destroy_all(Kind::shop_specials_toolbar);
    w().destroy_all(Kind::shop_in_mining);
    frames(1);
  }
}

// An alias is chosen when the key goes down and kept until it goes up: a
// digit held while the toolbar closes stays the special's key.
TEST_F(Keys, AKeyKeepsWhatItWentDownAsUntilItGoesUp) {
  open(Open::toolbar);
  input().key_down('2');
  frames(1);
  w().destroy_all(Kind::shop_specials_toolbar);
  frames(3);
  EXPECT_TRUE(input().held(key::numpad1 + 1));
  EXPECT_FALSE(input().held('2'));
  input().key_up('2');
  frames(1);
  input().key_down('2');
  frames(1);
  EXPECT_TRUE(input().pressed('2'));
}

// A key with no code of its own counts for "any key" and for nothing else.
TEST_F(Keys, AnUncodedKeyIsAnyKeyOnly) {
  input().uncoded_down(57);
  frames(1);
  EXPECT_TRUE(input().pressed(key::any));
  EXPECT_TRUE(input().held(key::any));
  EXPECT_FALSE(input().held(key::uncoded - 1));
  input().uncoded_down(58);
  input().uncoded_up(57);
  frames(1);
  EXPECT_TRUE(input().held(key::any));  // the other one is still down
  input().uncoded_up(58);
  frames(1);
  EXPECT_FALSE(input().held(key::any));
  EXPECT_TRUE(input().released(key::any));
}

// Keys taken as pointer actions are never seen as keys, not even as "any key".
TEST_F(Keys, KeysTakenForThePointerAreNoKeys) {
  for (int code : {key::up, pad::b, key::letter('S'), pad::right_stick_down}) {
    SCOPED_TRACE(code);
    input().key_down(code);
    frames(1);
    EXPECT_FALSE(input().held(key::any));
    EXPECT_TRUE(input().pointer_held());
    input().key_up(code);
    frames(3);
  }
}

// While the shop panel is open the same keys reach the rules as keys: they
// press nothing, and the panel closes as it does for any key.
TEST_F(Keys, AtTheShopPanelThePointerKeysAreKeys) {
  for (int code : {key::up, pad::b, key::letter('S'), pad::right_stick_down}) {
    SCOPED_TRACE(code);
    static_cast<void>(w().create(Kind::shop_in, 91, 69));
    input().key_down(code);
    frames(1);
    EXPECT_TRUE(input().held(code));
    EXPECT_FALSE(input().pointer_held());
    EXPECT_EQ(w().count(Kind::shop_in), 0);
    input().key_up(code);
    frames(3);
  }
}

}  // namespace
}  // namespace frontend_test
