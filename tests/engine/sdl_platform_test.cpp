// The SDL window on SDL's dummy video driver: events become input at the
// right screen fractions (the mouse and fingers as separate pointers, with the
// copies SDL makes of each ignored), window keys stay out of the game, and the
// loop ends through the program's callbacks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sdl/platform.h"
#include "tests/engine/world_fixture.h"

namespace {

using engine::Input;
using engine::sdl::Platform;

class SdlPlatform : public engine_test::WorldTest {
 protected:
  void SetUp() override { open(); }
  void TearDown() override { platform_.reset(); }

  void open() {
    platform_.reset();  // its SDL_Quit would end a new window too
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    engine::sdl::Options o;
    o.scale = 2;  // 880 x 660 pixels
    o.on_close = [this] { ++closed_; };
    o.on_background = [this] { ++backgrounded_; };
    std::string error;
    platform_ = Platform::open(o, engine::Catalog{}, error);
    ASSERT_TRUE(platform_) << error;
  }

  // Feeds one event and starts a frame of input, as the world does.
  void feed(const SDL_Event& e) {
    platform_->handle(e, input_);
    input_.begin_frame({0, 0, 440, 330}, {320, 240});
  }
  static SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event finger(Uint32 type, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  }

  std::unique_ptr<Platform> platform_;
  int closed_ = 0;
  int backgrounded_ = 0;
};

TEST_F(SdlPlatform, TheMouseButtonIsAPointerAtItsScreenFraction) {
  start();
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, 440, 330));
  EXPECT_TRUE(input_.pointer_held());
  EXPECT_NEAR(input_.pointer_overlay().x, 160, 1e-6);
  EXPECT_NEAR(input_.pointer_overlay().y, 120, 1e-6);
  feed(mouse_button(SDL_MOUSEBUTTONUP, 440, 330));
  EXPECT_FALSE(input_.pointer_held());
}

TEST_F(SdlPlatform, FingersArePointersOfTheirOwn) {
  start();
  feed(finger(SDL_FINGERDOWN, 0.25f, 0.75f));
  EXPECT_TRUE(input_.pointer_held());
  EXPECT_NEAR(input_.pointer_overlay().x, 80, 1e-3);
  EXPECT_NEAR(input_.pointer_overlay().y, 180, 1e-3);
  feed(finger(SDL_FINGERUP, 0.25f, 0.75f));
  EXPECT_FALSE(input_.pointer_held());
}

TEST_F(SdlPlatform, CopiesThatSdlMakesOfTouchesAndClicksAreIgnored) {
  start();
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input_.pointer_held());
  feed(finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_FALSE(input_.pointer_held());
}

TEST_F(SdlPlatform, KeysReachTheGameButWindowKeysDoNot) {
  start();
  feed(key(SDL_KEYDOWN, SDLK_LEFT));
  EXPECT_TRUE(input_.pressed(engine::key::left));
  feed(key(SDL_KEYDOWN, SDLK_LEFT, 0, 1));  // the keyboard's repeat is no new press
  EXPECT_FALSE(input_.pressed(engine::key::left));
  EXPECT_TRUE(input_.held(engine::key::left));
  feed(key(SDL_KEYUP, SDLK_LEFT));
  EXPECT_TRUE(input_.released(engine::key::left));

  feed(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));  // fullscreen, not Enter
  EXPECT_FALSE(input_.held(13));
  feed(key(SDL_KEYDOWN, SDLK_F11));
  EXPECT_FALSE(input_.held(engine::key::any));
  feed(key(SDL_KEYDOWN, SDLK_RETURN));  // Enter alone is a key
  EXPECT_TRUE(input_.held(13));
}

// A key the game has no code for still counts as a key held (it closes the shop panel).
TEST_F(SdlPlatform, AKeyWithoutACodeIsAnyKey) {
  start();
  SDL_Event down = key(SDL_KEYDOWN, SDLK_CAPSLOCK);
  down.key.keysym.scancode = SDL_SCANCODE_CAPSLOCK;
  feed(down);
  EXPECT_TRUE(input_.pressed(engine::key::any));
  EXPECT_TRUE(input_.held(engine::key::any));
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  feed(up);
  EXPECT_TRUE(input_.released(engine::key::any));
  EXPECT_FALSE(input_.held(engine::key::any));
}

TEST_F(SdlPlatform, LosingFocusReleasesEverything) {
  start();
  feed(key(SDL_KEYDOWN, SDLK_m));
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, 440, 330));
  ASSERT_TRUE(input_.held(engine::key::letter('m')));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed(e);
  EXPECT_FALSE(input_.held(engine::key::any));
  EXPECT_FALSE(input_.pointer_held());
}

// A rule that ends the program in its third frame.
void quit_in_third_frame(engine::World& w, engine::Entity&) {
  if (w.frames() == 3) w.quit();
}

TEST_F(SdlPlatform, TheLoopEndsWhenTheWorldQuitsAndCallsOnCloseOnce) {
  def(engine_test::K::marker).update = quit_in_third_frame;
  start();
  make(engine_test::K::marker, 0, 0);
  platform_->run(w(), input_);
  EXPECT_EQ(w().frames(), 3u);
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(backgrounded_, 0);
}

// A rule that ends the program after a third of a second at 60 frames a second.
void quit_in_frame_twenty(engine::World& w, engine::Entity&) {
  if (w.frames() == 20) w.quit();
}

TEST_F(SdlPlatform, OnlyAFrameThatWasSteppedIsPresented) {
  // The dummy driver has no vsync, so nothing but the loop itself keeps it
  // from presenting the same picture again and again between two frames.
  def(engine_test::K::marker).update = quit_in_frame_twenty;
  start();
  make(engine_test::K::marker, 0, 0);
  platform_->run(w(), input_);
  EXPECT_EQ(w().frames(), 20u);
  // The frame that quit is not shown.
  EXPECT_GE(platform_->presents(), 1u);
  EXPECT_LE(platform_->presents(), 19u);
}

TEST_F(SdlPlatform, ClosingTheWindowEndsTheLoopBeforeAnotherFrame) {
  start();
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  platform_->run(w(), input_);
  EXPECT_EQ(w().frames(), 0u);
  EXPECT_EQ(closed_, 1);
}

// Ends the loop from SDL's timer thread a little later.
Uint32 push_quit(Uint32, void*) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  return 0;
}

struct PauseCase {
  const char* what;
  Uint32 type;
  Uint8 window_event;
  int backgrounded;
};

TEST_F(SdlPlatform, NoFramesRunWhileHiddenOrInTheBackground) {
  const PauseCase cases[] = {
      {"background", SDL_APP_WILLENTERBACKGROUND, 0, 1},
      {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, 0},
      {"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, 0},
  };
  start();
  for (const PauseCase& c : cases) {
    open();  // a fresh window for each case
    closed_ = backgrounded_ = 0;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    const auto before = w().frames();
    SDL_Event e{};
    e.type = c.type;
    e.window.event = c.window_event;
    SDL_PushEvent(&e);
    // Long enough for several frames at 60 per second, had the loop not paused.
    ASSERT_NE(SDL_AddTimer(150, push_quit, nullptr), 0);
    platform_->run(w(), input_);
    EXPECT_EQ(w().frames(), before) << c.what;
    EXPECT_EQ(backgrounded_, c.backgrounded) << c.what;
    EXPECT_EQ(closed_, 1) << c.what;
  }
}

}  // namespace
