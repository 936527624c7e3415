// The SDL front end's pure parts: keys to virtual-key codes, and the fixed
// simulation step that keeps the game at the scene's speed on any display.
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input.h"
#include "engine/sdl/frame_clock.h"
#include "engine/sdl/keymap.h"
#include "engine/sdl/platform.h"

namespace {

using engine::sdl::FrameClock;
using engine::sdl::virtual_key;

TEST(SdlKeys, MapToTheCodesTheRulesTest) {
  struct Case {
    SDL_Keycode key;
    int code;
  };
  const Case cases[] = {
      {SDLK_LEFT, engine::key::left},
      {SDLK_UP, engine::key::up},
      {SDLK_RIGHT, engine::key::right},
      {SDLK_DOWN, engine::key::down},
      {SDLK_ESCAPE, 27},
      {SDLK_SPACE, 32},
      {SDLK_a, 65},
      {SDLK_m, engine::key::letter('m')},
      {SDLK_t, 84},
      {SDLK_z, 90},
      {SDLK_0, 48},
      {SDLK_9, 57},
      {SDLK_INSERT, engine::key::insert},
      {SDLK_RSHIFT, engine::key::rshift},
      {SDLK_LSHIFT, 160},
      {SDLK_KP_1, engine::key::numpad1},
      {SDLK_KP_5, 101},
      {SDLK_KP_PLUS, engine::key::add},
      {SDLK_KP_MINUS, engine::key::subtract},
      {SDLK_RETURN, 13},
      {SDLK_KP_ENTER, 13},  // presses the focus as Return does
      {SDLK_BACKSPACE, 8},
      {SDLK_TAB, 9},
      // The main row's + and - (laptops alias them to the keypad's) and its punctuation.
      {SDLK_EQUALS, engine::key::oem_plus},
      {SDLK_PLUS, engine::key::oem_plus},
      {SDLK_MINUS, engine::key::oem_minus},
      {SDLK_COMMA, 188},
      {SDLK_LEFTBRACKET, 219},
      // Keys without a code the game knows.
      {SDLK_CAPSLOCK, 0},
      {SDLK_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(virtual_key(c.key), c.code) << SDL_GetKeyName(c.key);
  }
}

// The on-screen controls' backdrop stays while other input has gone on for
// less than the hold, then fades out over the fade time.
TEST(TouchFade, HoldsThenFadesOut) {
  using engine::sdl::TouchFade;
  const struct {
    double seconds;
    double alpha;
  } cases[] = {{0, 1},
               {TouchFade::hold - 0.01, 1},
               {TouchFade::hold, 1},
               {TouchFade::hold + TouchFade::fade / 2, 0.5},
               {TouchFade::hold + TouchFade::fade, 0},
               {60, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TouchFade::alpha(c.seconds), c.alpha) << c.seconds;
}

TEST(SdlKeys, NoKeyMapsToTheAnyKeyCode) {
  // Code 1 means "any key" to the rules; no real key may send it.
  for (SDL_Keycode k = 0; k < 512; ++k) EXPECT_NE(virtual_key(k), engine::key::any) << k;
}

// Real time between displayed frames in, simulation frames out.
struct ClockCase {
  const char* what;
  double fps;
  std::vector<double> elapsed;  // seconds between two calls
  std::vector<int> due;         // frames due after each
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.what; }

class FrameClockCases : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FrameClockCases, PaysOutWholeFrames) {
  const ClockCase& c = GetParam();
  ASSERT_EQ(c.elapsed.size(), c.due.size());
  FrameClock clock;
  for (std::size_t i = 0; i < c.elapsed.size(); ++i) {
    EXPECT_EQ(clock.advance(c.elapsed[i], c.fps), c.due[i]) << "call " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameClockCases,
    ::testing::Values(ClockCase{"display at 60 Hz", 60, {1 / 60.0, 1 / 60.0, 1 / 60.0}, {1, 1, 1}},
                      ClockCase{"display at 120 Hz",
                                60,
                                {1 / 120.0, 1 / 120.0, 1 / 120.0, 1 / 120.0},
                                {0, 1, 0, 1}},
                      ClockCase{"display at 30 Hz", 60, {1 / 30.0, 1 / 30.0}, {2, 2}},
                      ClockCase{"display at 144 Hz",
                                60,
                                {1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0},
                                {0, 0, 1, 0, 1, 0}},  // 2.4 display frames per game frame
                      // A stall of a second runs five frames, then the rest is dropped.
                      ClockCase{"stall", 60, {1.0, 1 / 60.0}, {5, 1}},
                      ClockCase{"just five behind", 60, {5 / 60.0}, {5}},
                      ClockCase{"time going backwards", 60, {-1.0, 1 / 60.0}, {0, 1}},
                      ClockCase{"no speed", 0, {1.0}, {0}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(FrameClock, KeepsTheSceneSpeedOverASecondOfAnyDisplay) {
  for (double hz : {30.0, 59.94, 60.0, 75.0, 144.0, 240.0}) {
    FrameClock clock;
    int frames = 0;
    const int display_frames = static_cast<int>(hz * 10);
    for (int i = 0; i < display_frames; ++i) frames += clock.advance(1 / hz, 60);
    EXPECT_NEAR(frames, 600, 1) << hz << " Hz over 10 s";
  }
}

TEST(FrameClock, ResetDropsTheBacklog) {
  FrameClock clock;
  EXPECT_EQ(clock.advance(0.9 / 60, 60), 0);
  clock.reset();
  EXPECT_EQ(clock.advance(0.5 / 60, 60), 0);  // the 0.9 is gone
  EXPECT_EQ(clock.advance(0.5 / 60, 60), 1);
}

}  // namespace
