// The SDL2 window the game is played in: it opens a resizable, high-DPI
// aware window, turns keyboard, mouse, touch and game controller events into
// engine::Input calls, runs the world at the scene's speed on a fixed step and
// draws its draw list after every step that ran a frame.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/catalog.h"
#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/sdl/frame_clock.h"
#include "engine/world.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
union SDL_Event;

namespace engine::sdl {

class Renderer;

struct Options {
  std::string title = "rockbore";
  Vec2 view{440, 330};  // the view the window is sized for
  int scale = 2;        // the window is scale × the view (never smaller than the view)
  bool fullscreen = false;
  std::filesystem::path assets;
  // Run when the window is closed, the world quits or the app is ended by the
  // system, before the loop returns.
  std::function<void()> on_close;
  // Run when the app is sent to the background; the loop pauses until it returns.
  std::function<void()> on_background;
  // The sprite of the on-screen controls' background: it shows while touch is
  // in use and fades out after a few seconds of other input ("" for none).
  std::string touch_controls_sprite;
  // Runs one frame of the world; empty: World::frame alone. A game that
  // watches its frames (its feedback) runs them through here.
  std::function<void()> frame;
  // What is laid over the draw list when it is drawn, or nullptr for nothing
  // (the list is then drawn as it is, at no extra cost).
  std::function<const Overdraw*()> overdraw;
  // Run around every frame; returning false ends the loop (as closing the
  // window does). A replay feeds its input before each frame and checks the
  // state after it; a recording checks the state.
  std::function<bool()> before_frame;
  std::function<bool()> after_frame;
  // The input comes from elsewhere (a replay): the keyboard, the mouse, touches
  // and controllers feed nothing, and only closing the window counts.
  bool ignore_input = false;
};

// A short vibration of the device, where there is one and the browser allows
// it (a phone's web page); nothing elsewhere.
void vibrate(int milliseconds);

// How the on-screen controls' background fades once input other than touch
// goes on: fully shown for `hold` seconds, then gone over `fade` seconds.
struct TouchFade {
  static constexpr double hold = 4;
  static constexpr double fade = 1;
  // Its alpha `seconds` after other input began; negative: touch is in use.
  [[nodiscard]] static double alpha(double seconds);
};

class Platform {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Opens SDL, the window and its renderer. On failure returns nullptr with
  // the reason in `error` (SDL's own message).
  [[nodiscard]] static std::unique_ptr<Platform> open(const Options& options,
                                                      const Catalog& catalog, std::string& error);
  // Use open(); the key keeps the constructor to it.
  Platform(Key, const Options& options, SDL_Window* window, SDL_Renderer* renderer,
           const Catalog& catalog);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Runs frames until the window is closed or the world asks to quit. On a
  // desktop this loops over step() and rest(); in a browser the page drives
  // step() once per displayed frame, and this call does not return.
  void run(World& world, Input& input);

  // One pass of the loop: the waiting events, the frames that are due at the
  // scene's speed, one picture. False once the loop is over (the window was
  // closed or the world quit).
  bool step(World& world, Input& input);

  void toggle_fullscreen();

  // After the loop was held (a hidden page): the time it stood still is not
  // made up in frames.
  void forget_pause();

  // Turns one SDL event into input calls or window state (run() feeds every
  // event through here).
  void handle(const SDL_Event& e, Input& input);

  // The on-screen controls' background's alpha now (see TouchFade).
  [[nodiscard]] double touch_controls_alpha() const;
  // The game controller whose input counts, or -1 (none has been used yet).
  [[nodiscard]] int active_pad() const { return active_pad_; }
  // Frames presented since the window opened: one for each frame stepped, and
  // one when the window asks to be drawn again.
  [[nodiscard]] std::uint64_t presents() const { return presents_; }

 private:
  [[nodiscard]] Vec2 pointer(double window_fx, double window_fy) const;
  void close();
  // Input from a controller counts only while it is the one in use: the first
  // to send anything, until it is unplugged.
  [[nodiscard]] bool pad_in_use(int which);
  void pad_key(int code, bool down, Input& input);
  void pad_removed(int which, Input& input);
  void touched(bool touch);
  void present(const World& world);
  // Waits on a desktop until the next pass is worth making.
  void rest(const World& world);

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Renderer> draw_;
  FrameClock clock_;
  std::uint64_t last_tick_ = 0;  // the performance counter at the last pass; 0 before the first
  bool vsync_ = false;
  bool running_ = true;
  bool closed_ = false;
  bool minimised_ = false;
  bool background_ = false;
  bool redraw_ = false;     // the window lost its picture (exposed, resized)
  bool presented_ = false;  // the last pass presented a picture
  std::uint64_t presents_ = 0;
  Vec2 view_{440, 330};
  // Where the window stood and how large it was before it went fullscreen (its
  // size and the centre of the screen when the game started fullscreen).
  struct Place {
    int x, y, w, h;
  };
  std::optional<Place> windowed_;
  // Fullscreen without a window manager: the window itself moved and resized
  // over the whole display, since nothing carries out a fullscreen request.
  bool covering_ = false;
  std::vector<_SDL_GameController*> pads_;
  int active_pad_ = -1;
  std::array<int, 6> axis_side_{};  // -1, 0, 1 for each axis of the pad in use
  std::vector<int> pad_codes_down_;
  // When input other than touch began after the last touch (0: touch in use).
  std::uint64_t other_input_since_ = 0;
  int touch_controls_sprite_ = -1;
  DrawList composed_;  // the draw list with the overdraw laid in, kept for its storage
};

}  // namespace engine::sdl
