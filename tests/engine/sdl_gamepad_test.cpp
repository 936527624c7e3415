// Game controllers in the SDL window, driven through SDL's virtual joystick:
// buttons and stick directions become the gamepad's codes, a stick near its
// line does not flicker, the first controller used is the one that counts, and
// an unplugged one lets go of what it held.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/keymap.h"
#include "engine/sdl/platform.h"
#include "tests/engine/world_fixture.h"

namespace {

using engine::Input;
using engine::sdl::Platform;
namespace pad = engine::key::pad;

class SdlGamepad : public engine_test::WorldTest {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // The test's window never has the focus, without which SDL holds back
    // controller events.
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    std::string error;
    platform_ = Platform::open(engine::sdl::Options{}, engine::Catalog{}, error);
    ASSERT_TRUE(platform_) << error;
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << SDL_GetError();
  }
  void TearDown() override {
    for (SDL_Joystick* j : sticks_) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    platform_.reset();
  }

  // Plugs in a virtual controller with every button and axis; returns its index in sticks_.
  std::size_t plug() {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    sticks_.push_back(SDL_JoystickOpen(index));
    EXPECT_NE(sticks_.back(), nullptr) << SDL_GetError();
    pump();
    return sticks_.size() - 1;
  }
  void unplug(std::size_t which) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(sticks_[which]);
    SDL_JoystickClose(sticks_[which]);
    sticks_[which] = nullptr;
    std::erase(sticks_, nullptr);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    pump();
  }
  void button(std::size_t which, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(sticks_[which], b, down ? 1 : 0);
    pump();
  }
  void axis(std::size_t which, SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(sticks_[which], a, value);
    pump();
  }
  // SDL turns the virtual joystick's state into controller events; the
  // platform turns those into input; a frame of input begins.
  void pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) platform_->handle(e, input_);
    input_.begin_frame({0, 0, 440, 330}, {320, 240});
  }

  std::unique_ptr<Platform> platform_;
  std::vector<SDL_Joystick*> sticks_;
};

TEST_F(SdlGamepad, ButtonsSendTheirCodes) {
  const std::size_t p = plug();
  struct Case {
    SDL_GameControllerButton button;
    int code;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, pad::a},
      {SDL_CONTROLLER_BUTTON_B, pad::b},
      {SDL_CONTROLLER_BUTTON_X, pad::x},
      {SDL_CONTROLLER_BUTTON_Y, pad::y},
      {SDL_CONTROLLER_BUTTON_START, pad::start},
      {SDL_CONTROLLER_BUTTON_BACK, pad::back},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::left_shoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::right_shoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::dpad_up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::dpad_down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::dpad_left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::dpad_right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    button(p, c.button, true);
    EXPECT_TRUE(input_.pressed(c.code));
    button(p, c.button, false);
    EXPECT_TRUE(input_.released(c.code));
    EXPECT_FALSE(input_.held(engine::key::any));
  }
  // The guide button belongs to the system.
  button(p, SDL_CONTROLLER_BUTTON_GUIDE, true);
  EXPECT_FALSE(input_.held(engine::key::any));
}

TEST_F(SdlGamepad, SticksAreFourKeysEachAndHoldPastHalfWay) {
  const std::size_t p = plug();
  struct Case {
    SDL_GameControllerAxis axis;
    Sint16 value;
    int code;
    Sint16 rest = 0;  // a trigger rests at the low end of the joystick's range
  };
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -30000, pad::left_stick_left},
      {SDL_CONTROLLER_AXIS_LEFTX, 30000, pad::left_stick_right},
      {SDL_CONTROLLER_AXIS_LEFTY, -30000, pad::left_stick_up},
      {SDL_CONTROLLER_AXIS_LEFTY, 30000, pad::left_stick_down},
      {SDL_CONTROLLER_AXIS_RIGHTX, -30000, pad::right_stick_left},
      {SDL_CONTROLLER_AXIS_RIGHTX, 30000, pad::right_stick_right},
      {SDL_CONTROLLER_AXIS_RIGHTY, -30000, pad::right_stick_up},
      {SDL_CONTROLLER_AXIS_RIGHTY, 30000, pad::right_stick_down},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, pad::right_trigger, -32768},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, pad::left_trigger, -32768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    axis(p, c.axis, c.value);
    EXPECT_TRUE(input_.pressed(c.code));
    // Back towards the line but past a quarter: still held.
    axis(p, c.axis, static_cast<Sint16>(c.value / 3));
    EXPECT_TRUE(input_.held(c.code));
    EXPECT_FALSE(input_.pressed(c.code));
    axis(p, c.axis, c.rest);
    EXPECT_TRUE(input_.released(c.code));
    EXPECT_FALSE(input_.held(engine::key::any));
  }
  // Straight from one side to the other lets go of the first.
  axis(p, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  axis(p, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(input_.released(pad::left_stick_left));
  EXPECT_TRUE(input_.pressed(pad::left_stick_right));
}

TEST_F(SdlGamepad, TheFirstControllerUsedCountsUntilItIsUnplugged) {
  const std::size_t first = plug();
  const std::size_t second = plug();
  button(second, SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(input_.held(pad::a));
  // The other one is not heard while this one is in use.
  button(first, SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_FALSE(input_.held(pad::b));
  button(first, SDL_CONTROLLER_BUTTON_B, false);
  axis(second, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  ASSERT_TRUE(input_.held(pad::left_stick_left));
  // Unplugged with A and the stick held: both are let go, and the next
  // controller used takes over.
  unplug(second);
  EXPECT_TRUE(input_.released(pad::a));
  EXPECT_TRUE(input_.released(pad::left_stick_left));
  button(first, SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_TRUE(input_.pressed(pad::y));
}

}  // namespace
