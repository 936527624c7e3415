// Key edges, the pointer and on-screen key regions, frame by frame.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Rect kView{100, 200, 440, 330};
constexpr Vec2 kOverlay{320, 240};

// One frame's answers for a key: held, pressed, released.
struct Edge {
  bool held, pressed, released;
  friend bool operator==(const Edge&, const Edge&) = default;
};

std::ostream& operator<<(std::ostream& os, const Edge& e) {
  return os << "{held " << e.held << ", pressed " << e.pressed << ", released " << e.released
            << "}";
}

Edge edge(const Input& in, int code) {
  return {in.held(code), in.pressed(code), in.released(code)};
}

// One frame's pointer answers: held, pressed, released, and down at all.
struct Pointer {
  bool held, pressed, released, down;
  friend bool operator==(const Pointer&, const Pointer&) = default;
};

std::ostream& operator<<(std::ostream& os, const Pointer& p) {
  return os << "{held " << p.held << ", pressed " << p.pressed << ", released " << p.released
            << ", down " << p.down << "}";
}

Pointer pointer(const Input& in) {
  return {in.pointer_held(), in.pointer_pressed(), in.pointer_released(), in.pointer_down()};
}

struct KeyCase {
  const char* what;
  // Before each frame: "d" key down, "u" key up, "du" both, "" nothing.
  std::vector<std::string> before;
  std::vector<Edge> frames;
};

TEST(Input, KeyEdgesFrameByFrame) {
  const KeyCase cases[] = {
      {"held for two frames",
       {"d", "", "u", ""},
       {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
      {"pressed and released between two frames",
       {"du", "", ""},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"key repeat is not a new press",
       {"d", "d", "d"},
       {{true, true, false}, {true, false, false}, {true, false, false}}},
      {"let go and pressed again between frames",
       {"d", "ud", ""},
       {{true, true, false}, {true, true, false}, {true, false, false}}},
  };
  for (const KeyCase& c : cases) {
    Input in;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (char ch : c.before[f]) {
        if (ch == 'd') in.key_down(key::left);
        if (ch == 'u') in.key_up(key::left);
      }
      in.begin_frame(kView, kOverlay);
      EXPECT_EQ(edge(in, key::left), c.frames[f]) << c.what << ", frame " << f + 1;
      EXPECT_EQ(edge(in, key::right), (Edge{false, false, false})) << c.what;
    }
  }
}

TEST(Input, CodeOneStandsForAnyKey) {
  Input in;
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::any), (Edge{false, false, false}));
  in.key_down(key::letter('m'));
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::any), (Edge{true, true, false}));
  in.key_down(key::space);
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::any), (Edge{true, true, false}));  // a second key went down
  in.key_up(key::letter('m'));
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::any), (Edge{true, false, true}));  // one let go, one still held
  in.key_up(key::space);
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::any), (Edge{false, false, true}));
}

// The frame reads the keys a word of 64 codes at a time: codes on either side
// of each word's edge, alone and together, must each come through as themselves.
TEST(Input, KeysOnTheEdgesOfEachWordOfCodesReachTheRules) {
  const std::vector<std::vector<int>> cases = {
      {2}, {63}, {64}, {127}, {128}, {191}, {192}, {255}, {2, 63, 64, 65, 127, 128, 191, 192, 255}};
  for (const auto& codes : cases) {
    std::bitset<Input::kCodes> set;
    for (int c : codes) set.set(static_cast<std::size_t>(c));
    std::vector<int> visited;
    for_each_code(set, [&](int c) { visited.push_back(c); });
    EXPECT_EQ(visited, codes);

    Input in;
    for (int c : codes) in.key_down(c);
    in.begin_frame(kView, kOverlay);
    for (int c = 2; c < Input::kCodes; ++c) {
      const bool down = std::find(codes.begin(), codes.end(), c) != codes.end();
      EXPECT_EQ(edge(in, c), (Edge{down, down, false})) << "code " << c;
    }
    for (int c : codes) in.key_up(c);
    in.begin_frame(kView, kOverlay);
    for (int c : codes) EXPECT_EQ(edge(in, c), (Edge{false, false, true})) << "code " << c;
  }
}

TEST(Input, CodesOutsideTheTableAreNeverHeld) {
  Input in;
  in.key_down(-5);
  in.key_down(Input::kCodes);
  in.begin_frame(kView, kOverlay);
  EXPECT_FALSE(in.held(-5));
  EXPECT_FALSE(in.pressed(Input::kCodes));
  EXPECT_FALSE(in.held(key::any));
}

TEST(Input, ThePointerMapsTheScreenToTheViewAndTheOverlay) {
  Input in;
  in.touch_down(Input::kMouse, {0.25, 0.5});
  in.begin_frame(kView, kOverlay);
  EXPECT_TRUE(in.pointer_pressed());
  EXPECT_TRUE(in.pointer_held());
  EXPECT_DOUBLE_EQ(in.pointer_world().x, 100 + 0.25 * 440);
  EXPECT_DOUBLE_EQ(in.pointer_world().y, 200 + 0.5 * 330);
  EXPECT_DOUBLE_EQ(in.pointer_overlay().x, 80);
  EXPECT_DOUBLE_EQ(in.pointer_overlay().y, 120);

  in.touch_move(Input::kMouse, {0.5, 0.5});
  in.begin_frame({0, 0, 440, 330}, kOverlay);  // the view has moved too
  EXPECT_FALSE(in.pointer_pressed());
  EXPECT_TRUE(in.pointer_held());
  EXPECT_DOUBLE_EQ(in.pointer_world().x, 220);

  in.touch_up(Input::kMouse);
  in.hover({0.9, 0.9});  // motion after the release does not move the release point back
  in.begin_frame({0, 0, 440, 330}, kOverlay);
  EXPECT_TRUE(in.pointer_released());
  EXPECT_FALSE(in.pointer_held());
  EXPECT_DOUBLE_EQ(in.pointer_world().x, 0.9 * 440);
}

TEST(Input, AQuickTapBetweenFramesIsAPressThenARelease) {
  Input in;
  in.touch_down(7, {0.1, 0.1});
  in.touch_up(7);
  in.begin_frame(kView, kOverlay);
  EXPECT_TRUE(in.pointer_pressed());
  EXPECT_DOUBLE_EQ(in.pointer_world().x, 100 + 0.1 * 440);  // at the tap
  in.begin_frame(kView, kOverlay);
  EXPECT_TRUE(in.pointer_released());
  in.begin_frame(kView, kOverlay);
  EXPECT_FALSE(in.pointer_released());
  EXPECT_FALSE(in.pointer_held());
}

TEST(Input, ThePointerIsTheFirstTouch) {
  Input in;
  in.touch_down(1, {0.1, 0.1});
  in.touch_down(2, {0.9, 0.9});
  in.begin_frame({0, 0, 100, 100}, kOverlay);
  EXPECT_DOUBLE_EQ(in.pointer_world().x, 10);
  in.touch_up(1);
  in.begin_frame({0, 0, 100, 100}, kOverlay);
  EXPECT_TRUE(in.pointer_held());
  EXPECT_DOUBLE_EQ(in.pointer_world().x, 90);
}

TEST(Input, RegionsActAsTheirKeyWhileATouchLiesInside) {
  Input in;
  const int fire = in.add_region({0, 200, 80, 40}, key::space);  // overlay px 0..80, 200..240
  const int left = in.add_region({100, 200, 40, 40}, key::left);
  EXPECT_EQ(in.region_count(), 2u);

  in.touch_down(3, {40.0 / 320, 220.0 / 240});
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::space), (Edge{true, true, false}));
  EXPECT_FALSE(in.held(key::left));
  EXPECT_TRUE(in.held(key::any));

  in.touch_move(3, {120.0 / 320, 220.0 / 240});  // slides onto the other region
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::space), (Edge{false, false, true}));
  EXPECT_EQ(edge(in, key::left), (Edge{true, true, false}));

  in.touch_move(3, {140.0 / 320, 220.0 / 240});  // the right edge lies outside
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::left), (Edge{false, false, true}));

  in.remove_region(fire);
  EXPECT_EQ(in.region_count(), 1u);
  in.touch_move(3, {40.0 / 320, 220.0 / 240});
  in.begin_frame(kView, kOverlay);
  EXPECT_FALSE(in.held(key::space));
  in.remove_region(left);
  in.remove_region(left);  // removing twice is harmless
  EXPECT_EQ(in.region_count(), 0u);
}

TEST(Input, ARegionAndTheKeyboardHoldTheSameKeyTogether) {
  Input in;
  static_cast<void>(in.add_region({0, 0, 50, 50}, key::up));
  in.key_down(key::up);
  in.touch_down(Input::kMouse, {10.0 / 320, 10.0 / 240});
  in.begin_frame(kView, kOverlay);
  in.key_up(key::up);
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::up), (Edge{true, false, false}));  // still held by the touch
  in.touch_up(Input::kMouse);
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::up), (Edge{false, false, true}));
}

// What the keyboard holds, apart from what the regions send: a key tapped
// between two frames counts for the frame it was tapped in.
TEST(Input, HeldOnKeyboardLeavesOutTheRegions) {
  Input in;
  static_cast<void>(in.add_region({0, 0, 50, 50}, key::left));
  in.touch_down(Input::kMouse, {10.0 / 320, 10.0 / 240});
  in.begin_frame(kView, kOverlay);
  EXPECT_TRUE(in.held(key::any));
  EXPECT_FALSE(in.held_on_keyboard(key::any));
  EXPECT_FALSE(in.held_on_keyboard(key::left));
  in.key_down(key::escape);
  in.key_up(key::escape);
  in.begin_frame(kView, kOverlay);
  EXPECT_TRUE(in.held_on_keyboard(key::escape));
  EXPECT_TRUE(in.held_on_keyboard(key::any));
  EXPECT_FALSE(in.held_on_keyboard(key::left));
  in.key_down(key::left);
  in.begin_frame(kView, kOverlay);
  EXPECT_FALSE(in.held_on_keyboard(key::escape));
  EXPECT_TRUE(in.held_on_keyboard(key::left));
  in.key_up(key::left);
  in.begin_frame(kView, kOverlay);
  EXPECT_FALSE(in.held_on_keyboard(key::any));
  EXPECT_TRUE(in.held(key::left));  // the touch still holds it
}

TEST(Input, AQuickTapOnARegionPressesItsKeyForOneFrame) {
  Input in;
  static_cast<void>(in.add_region({0, 0, 50, 50}, key::down));
  in.touch_down(4, {10.0 / 320, 10.0 / 240});
  in.touch_up(4);
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::down), (Edge{true, true, false}));
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::down), (Edge{false, false, true}));
}

// Regions made before the key variables are assigned carry code 0: a touch on
// them must not read as "any key".
TEST(Input, ARegionWithoutAKeySendsNothing) {
  Input in;
  static_cast<void>(in.add_region({0, 0, 50, 50}, 0));
  in.touch_down(1, {10.0 / 320, 10.0 / 240});
  in.begin_frame(kView, kOverlay);
  EXPECT_FALSE(in.held(key::any));
  EXPECT_FALSE(in.pressed(key::any));
  EXPECT_TRUE(in.pointer_pressed());  // the touch is still a pointer press
}

// A pointer that is down when the scene changes was pressed in the scene that
// is gone: the new one sees no press, hold or release of it until it has been
// up for a frame and goes down again. It still holds the key regions and
// still gives its position.
TEST(Input, APressHeldOverASceneChangePressesNothingUntilItIsLetGo) {
  struct Case {
    const char* what;
    // Before each frame: "d" down, "u" up, "du" a tap between frames,
    // "s" the scene changes (after the frame before), "" nothing.
    std::vector<std::string> before;
    std::vector<Pointer> frames;
  };
  const Case cases[] = {
      {"press, the scene changes, hold, release, press again",
       {"d", "s", "", "", "u", "", "d"},
       {{true, true, false, true},
        {false, false, false, true},
        {false, false, false, true},
        {false, false, false, false},
        {false, false, false, false},
        {true, true, false, true}}},
      {"up for one frame is let go: the next press acts at once",
       {"d", "s", "u", "d", "u", ""},
       {{true, true, false, true},
        {false, false, false, false},
        {true, true, false, true},
        {false, false, true, false},
        {false, false, false, false}}},
      {"a tap in the frame of the change",
       {"du", "s", "", "du"},
       {{true, true, false, true}, {false, false, false, false}, {true, true, false, true}}},
      {"a change with the pointer up holds nothing over",
       {"d", "u", "s", "", "d"},
       {{true, true, false, true},
        {false, false, true, false},
        {false, false, false, false},
        {true, true, false, true}}},
      {"a press that comes between the change and the next frame is the new scene's",
       {"", "s", "d", "u"},
       {{false, false, false, false}, {true, true, false, true}, {false, false, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input in;
    std::size_t frame = 0;
    for (const std::string& b : c.before) {
      if (b == "s") {
        in.scene_changed();
        continue;
      }
      if (b.find('d') != std::string::npos) in.touch_down(Input::kMouse, {0.5, 0.5});
      if (b.find('u') != std::string::npos) in.touch_up(Input::kMouse);
      in.begin_frame(kView, kOverlay);
      ASSERT_LT(frame, c.frames.size());
      EXPECT_EQ(pointer(in), c.frames[frame]) << "frame " << frame;
      ++frame;
    }
    EXPECT_EQ(frame, c.frames.size());
  }
}

TEST(Input, APressHeldOverASceneChangeStillHoldsItsRegionAndMoves) {
  Input in;
  static_cast<void>(in.add_region({0, 0, 160, 240}, key::left));  // the overlay's left half
  in.touch_down(Input::kMouse, {0.25, 0.5});
  in.begin_frame(kView, kOverlay);
  in.scene_changed();
  in.touch_move(Input::kMouse, {0.125, 0.5});
  in.begin_frame(kView, kOverlay);
  EXPECT_FALSE(in.pointer_held());
  EXPECT_EQ(edge(in, key::left), (Edge{true, false, false}));
  EXPECT_DOUBLE_EQ(in.pointer_world().x, 100 + 0.125 * 440);
  EXPECT_DOUBLE_EQ(in.pointer_overlay().x, 40);
  in.touch_up(Input::kMouse);
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::left), (Edge{false, false, true}));
}

TEST(Input, ReleaseAllForgetsKeysAndTouchesButNotRegions) {
  Input in;
  static_cast<void>(in.add_region({0, 0, 50, 50}, key::down));
  in.key_down(key::left);
  in.touch_down(1, {0.01, 0.01});
  in.begin_frame(kView, kOverlay);
  in.release_all();
  in.begin_frame(kView, kOverlay);
  EXPECT_EQ(edge(in, key::left), (Edge{false, false, true}));
  EXPECT_FALSE(in.held(key::down));
  EXPECT_TRUE(in.pointer_released());
  EXPECT_EQ(in.region_count(), 1u);
}

}  // namespace
}  // namespace engine
