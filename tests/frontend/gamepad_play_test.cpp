// A whole visit played with a gamepad alone, through SDL's virtual joystick
// and the SDL window's event handling: Play from the menu, dig down and mine,
// fly back up, sell, buy an upgrade and a special, use it, pause, change a
// volume and resume.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/platform.h"
#include "tests/frontend/frontend_fixture.h"

namespace frontend_test {
namespace {

class GamepadPlay : public FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // The test's window never has the focus, without which SDL holds back
    // controller events.
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    std::string error;
    platform_ = engine::sdl::Platform::open(engine::sdl::Options{}, engine::Catalog{}, error);
    ASSERT_TRUE(platform_) << error;
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(index);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    step(1);
  }
  void TearDown() override {
    if (pad_ != nullptr) SDL_JoystickClose(pad_);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    platform_.reset();
  }

  // Frames of play, with SDL's events handed to the window's handler before each.
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      SDL_JoystickUpdate();
      SDL_Event e;
      while (SDL_PollEvent(&e) != 0) platform_->handle(e, input());
      frames(1);
    }
  }
  void press(SDL_GameControllerButton b, int frames_after = 1) {
    SDL_JoystickSetVirtualButton(pad_, b, 1);
    step(1);
    SDL_JoystickSetVirtualButton(pad_, b, 0);
    step(frames_after);
  }
  void hold(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0);
    step(1);
  }
  // A flick of a stick to one side and back.
  void flick(SDL_GameControllerAxis a, int side, int times = 1) {
    for (int i = 0; i < times; ++i) {
      SDL_JoystickSetVirtualAxis(pad_, a, static_cast<Sint16>(side * 30000));
      step(1);
      SDL_JoystickSetVirtualAxis(pad_, a, 0);
      step(1);
    }
  }
  void presses(SDL_GameControllerButton b, int times) {
    for (int i = 0; i < times; ++i) press(b);
  }
  [[nodiscard]] std::string focus() {
    engine::Entity* e = w().keys().focused(w());
    return e != nullptr ? std::string(w().kinds().name(e->kind())) : "none";
  }

  std::unique_ptr<engine::sdl::Platform> platform_;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(GamepadPlay, AVisitFromTheMenuToTheShopAndBack) {
  start_menu();
  // A presses the focused button, Play.
  press(SDL_CONTROLLER_BUTTON_A, 31);
  ASSERT_EQ(w().scene_name(), "room_default");
  step(20);
  ASSERT_EQ(robot().x(), 950);

  // The right stick digs: four cells down, then a wall on each side.
  for (int cell = 0; cell < 4; ++cell) {
    flick(SDL_CONTROLLER_AXIS_RIGHTY, 1, 3);
    step(20);
  }
  EXPECT_EQ(robot().y(), 350);
  flick(SDL_CONTROLLER_AXIS_RIGHTX, -1, 3);
  flick(SDL_CONTROLLER_AXIS_RIGHTX, 1, 3);
  EXPECT_EQ(s().player_cargo_dirt, 6);

  // B flies; the D-pad steps left over firm ground before B lets go.
  hold(SDL_CONTROLLER_BUTTON_B, true);
  step(90);
  EXPECT_LT(robot().y(), 150);
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  hold(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_EQ(robot().x(), 900);
  EXPECT_EQ(robot().y(), 150);

  // The left stick walks to the shop, the right stick mines the two surface coals.
  flick(SDL_CONTROLLER_AXIS_LEFTX, -1, 4);
  flick(SDL_CONTROLLER_AXIS_RIGHTX, -1, 7);
  flick(SDL_CONTROLLER_AXIS_LEFTX, -1, 2);
  flick(SDL_CONTROLLER_AXIS_RIGHTX, -1, 7);
  flick(SDL_CONTROLLER_AXIS_LEFTX, -1, 8);
  EXPECT_EQ(robot().x(), 200);
  EXPECT_EQ(s().player_cargo_coal, 2);

  // A at the shop sells; in the panel the shoulder shows the focus, A opens
  // the robot upgrades and buys the build upgrade; Back closes the panel.
  press(SDL_CONTROLLER_BUTTON_A, 35);
  EXPECT_EQ(s().player_money, 262);
  EXPECT_EQ(s().lastShopView, 20);
  press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(focus(), "shop_robot");
  press(SDL_CONTROLLER_BUTTON_A, 2);
  EXPECT_EQ(s().lastShopView, 23);
  press(SDL_CONTROLLER_BUTTON_A, 2);
  EXPECT_EQ(s().player_shop_robot[0].level, 2);
  EXPECT_EQ(s().player_money, 162);
  press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(w().count(Kind::shop_in), 0);

  // Again for an energy bar: the shoulder goes on to the specials.
  const double bars = s().player_shop_special[0].level;
  press(SDL_CONTROLLER_BUTTON_A, 35);
  presses(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 3);
  EXPECT_EQ(focus(), "shop_special");
  press(SDL_CONTROLLER_BUTTON_A, 2);
  EXPECT_EQ(s().lastShopView, 26);
  press(SDL_CONTROLLER_BUTTON_A, 2);
  EXPECT_EQ(s().player_shop_special[0].level, bars + 1);
  EXPECT_EQ(s().player_money, 137);
  press(SDL_CONTROLLER_BUTTON_BACK);

  // Y opens the specials toolbar; with it open the D-pad's left uses the energy bar.
  ASSERT_LT(s().player_energy, 100);
  press(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(w().count(Kind::shop_specials_toolbar), 1);
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(s().player_shop_special[0].level, bars);
  EXPECT_EQ(s().player_energy, 100);
  EXPECT_EQ(w().count(Kind::shop_specials_toolbar), 0);

  // Start pauses; the D-pad turns the music down a step and goes down to
  // Resume, which A presses.
  press(SDL_CONTROLLER_BUTTON_START, 2);
  ASSERT_EQ(w().scene_name(), "menu_options");
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 4);
  EXPECT_DOUBLE_EQ(s().musicVolume, 0.875);
  presses(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2);
  EXPECT_EQ(focus(), "menu_options_resume");
  press(SDL_CONTROLLER_BUTTON_A, 3);
  EXPECT_EQ(w().scene_name(), "room_default");
}

}  // namespace
}  // namespace frontend_test
