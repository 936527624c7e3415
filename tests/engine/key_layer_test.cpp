// The key layer on a world of made-up kinds: keys become pointer actions on
// entities the bindings name, and the rules see exactly what a real pointer
// there would give them, and no key.
#include "engine/key_layer.h"

#include <optional>
#include <string>

#include "tests/engine/world_fixture.h"

namespace engine_test {
namespace {

constexpr int kHoldKey = 'H';
constexpr int kPressKey = 'P';
constexpr int kAliasKey = 'Q';
constexpr int kNext = key::tab;
constexpr int kPress = key::enter;
constexpr int kRaise = key::right;

// The first mover, where the bindings act.
std::optional<Vec2> on_mover(World& w) {
  const Entity* e = w.first(K::mover);
  if (e == nullptr) return std::nullopt;
  return Vec2{e->x() + 25, e->y() + 25};
}

// A one-frame press at the marker's spot, then a release: the marker's rules
// note where the pointer was.
Gesture raise(World&, Entity& e, int direction) {
  const Vec2 at{e.x() + 10.0 * direction, e.y() + 5};
  return {.steps = {PointerStep{at, true}, PointerStep{at, false}}, .count = 2};
}

constexpr KeyBinding kBindings[] = {
    {.code = kHoldKey, .use = KeyUse::hold, .where = on_mover},
    {.code = kPressKey, .use = KeyUse::press, .where = on_mover},
    {.code = kAliasKey, .use = KeyUse::alias, .alias = 'Z'},
    {.code = kNext, .use = KeyUse::focus_next},
    {.code = kPress, .use = KeyUse::focus_press},
    {.code = kRaise, .use = KeyUse::focus_raise},
};
constexpr Focusable kFocusables[] = {{K::block}, {K::marker, raise}};
constexpr KeyLayerDef kLayer{.bindings = kBindings, .focusables = kFocusables};

class KeyLayerTest : public WorldTest {
 protected:
  void SetUp() override {
    def(K::mover).pointer_pressed = [](World&, Entity&) { note("mover pressed"); };
    def(K::mover).pointer_held = [](World&, Entity&) { note("mover held"); };
    def(K::mover).pointer_released = [](World&, Entity&) { note("mover released"); };
    def(K::block).pointer_pressed = [](World&, Entity& e) {
      note("block pressed at " + std::to_string(static_cast<int>(e.x())));
    };
    def(K::marker).update = [](World& w, Entity&) {
      if (w.input().pointer_pressed()) {
        note("marker sees a press at " +
             std::to_string(static_cast<int>(w.input().pointer_world().x)));
      }
    };
    start();
    w().keys().set_def(&kLayer);
  }
  void tap(int code) {
    input_.key_down(code);
    frames(1);
    input_.key_up(code);
  }
};

TEST_F(KeyLayerTest, AHoldFollowsItsEntityAndLetsGoThereOnce) {
  Entity& mover = make(K::mover, 100, 100);
  input_.key_down(kHoldKey);
  frames(1);
  EXPECT_FALSE(input_.held(key::any));
  mover.set_position(300, 100);  // the held pointer goes with it
  frames(1);
  input_.key_up(kHoldKey);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"mover pressed", "mover held", "mover held",
                                                "mover released"}));
}

TEST_F(KeyLayerTest, APressIsOneFrameDownAndFeedsNoKeyRegion) {
  make(K::mover, 100, 100);
  // A region over the whole overlay: a real touch anywhere would send its key.
  static_cast<void>(input_.add_region({0, 0, 1000, 1000}, 'R'));
  tap(kPressKey);
  EXPECT_TRUE(input_.pointer_pressed());
  EXPECT_FALSE(input_.held('R'));
  EXPECT_FALSE(input_.held(kPressKey));
  frames(1);
  EXPECT_TRUE(input_.pointer_released());
  frames(1);
  EXPECT_FALSE(input_.pointer_held());
  EXPECT_EQ(events(), (std::vector<std::string>{"mover pressed", "mover held", "mover released"}));
}

// A scene change takes the layer's pointer away: no release lands in the new
// scene on whatever stands where the robot was.
TEST_F(KeyLayerTest, ASceneChangeDropsThePointerWithoutARelease) {
  def(K::other).pointer_released = [](World&, Entity&) { note("other released"); };
  scenes_[1].build = [](World& w) { static_cast<void>(w.create(K::other, 100, 100)); };
  make(K::mover, 100, 100);
  input_.key_down(kHoldKey);
  frames(2);
  w().goto_scene("other");
  frames(1);
  EXPECT_FALSE(input_.pointer_released());
  EXPECT_FALSE(input_.pointer_held());
  input_.key_up(kHoldKey);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"mover pressed", "mover held", "mover held"}));
}

// A key whose binding finds nothing to act on stays a key; an alias is seen as its code.
TEST_F(KeyLayerTest, KeysWithNothingToDoStayKeys) {
  input_.key_down(kPressKey);
  input_.key_down(kAliasKey);
  frames(1);
  EXPECT_TRUE(input_.pressed(kPressKey));
  EXPECT_TRUE(input_.pressed('Z'));
  EXPECT_FALSE(input_.held(kAliasKey));
  EXPECT_FALSE(input_.pointer_held());
}

// While a real pointer is down, the layer's waits: a press needs the pointer up first.
TEST_F(KeyLayerTest, ARealPointerComesFirst) {
  make(K::mover, 100, 100);
  input_.touch_down(Input::kMouse, {0.9, 0.9});
  frames(1);
  tap(kPressKey);
  input_.touch_up(Input::kMouse);
  frames(1);  // the real pointer's release
  EXPECT_TRUE(events().empty());
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"mover pressed", "mover held"}));
}

TEST_F(KeyLayerTest, TheFocusShowsAtTheFirstKeyThenGoesRoundAndPresses) {
  make(K::marker, 500, 500);
  make(K::block, 100, 0);
  make(K::block, 200, 0);
  KeyLayer& keys = w().keys();
  frames(1);
  EXPECT_EQ(keys.focused(w())->x(), 100);  // blocks come first, in creation order
  EXPECT_FALSE(keys.focus_shown());
  tap(kNext);
  EXPECT_TRUE(keys.focus_shown());
  EXPECT_EQ(keys.focused(w())->x(), 100);
  tap(kNext);
  EXPECT_EQ(keys.focused(w())->x(), 200);
  tap(kPress);
  frames(2);
  // Pressed at the centre of its box, seen by every rule that reads the pointer.
  EXPECT_EQ(events(),
            (std::vector<std::string>{"block pressed at 200", "marker sees a press at 225"}));
  events().clear();
  // The marker is adjusted by its own gesture, not pressed.
  tap(kNext);
  EXPECT_EQ(keys.focused(w())->x(), 500);
  tap(kRaise);
  frames(2);
  tap(kPress);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker sees a press at 510"}));
  tap(kNext);
  EXPECT_EQ(keys.focused(w())->x(), 100);
  // A real click hides the focus; Right with no slider focused is Right.
  input_.touch_down(Input::kMouse, {0.99, 0.99});
  frames(1);
  input_.touch_up(Input::kMouse);
  frames(1);
  EXPECT_FALSE(keys.focus_shown());
  tap(kRaise);
  EXPECT_TRUE(input_.pressed(kRaise));
}

}  // namespace
}  // namespace engine_test
