#include "engine/sdl/platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/durable.h"
#include "engine/sdl/frame_clock.h"
#include "engine/sdl/keymap.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/renderer.h"

namespace engine::sdl {
namespace {

Vec2 output_size(SDL_Renderer* r) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

// Finger ids are the platform's; the mouse already has Input::kMouse.
std::int64_t touch_id(SDL_FingerID finger) {
  return finger == Input::kMouse ? std::numeric_limits<std::int64_t>::min() : finger;
}

}  // namespace

std::unique_ptr<Platform> Platform::open(const Options& options, const Catalog& catalog,
                                         std::string& error) {
  // A desktop mouse is one pointer and a finger another: neither is copied
  // into the other's events.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // Without game controller support the game is still played from the
  // keyboard, the mouse and the screen.
  static_cast<void>(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER));
  // Without a display SDL falls back to a video driver that shows nothing;
  // a game nobody can see must not run on. Asked for by name (tests,
  // SDL_VIDEODRIVER=offscreen), such a driver is fine.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") &&
      SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    error = "no display found (only SDL's " + std::string(driver) + " video driver started)";
    SDL_Quit();
    return nullptr;
  }
  const int view_w = static_cast<int>(options.view.x);
  const int view_h = static_cast<int>(options.view.y);
  int w = view_w * std::max(1, options.scale);
  int h = view_h * std::max(1, options.scale);
  // A window larger than the desktop is shrunk to it, keeping the view's shape.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
      (w > usable.w || h > usable.h)) {
    const Rect fit = fit_view({double(usable.w), double(usable.h)}, options.view);
    w = std::max(view_w, static_cast<int>(fit.w));
    h = std::max(view_h, static_cast<int>(fit.h));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect desktop{};
  const bool full = options.fullscreen && SDL_GetDisplayBounds(0, &desktop) == 0;
  if (full) {
    // Made at the desktop's size, so that it covers the screen even where no
    // window manager carries out the fullscreen request.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    x = desktop.x;
    y = desktop.y;
  }
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, full ? desktop.w : w,
                                        full ? desktop.h : h, flags);
  if (window == nullptr) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // In a browser the canvas takes the page's size, however small the phone:
  // the view is letterboxed into it, never cut.
#ifndef __EMSCRIPTEN__
  SDL_SetWindowMinimumSize(window, view_w, view_h);
#endif
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
    error = SDL_GetError();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return nullptr;
  }
  auto platform = std::make_unique<Platform>(Key{}, options, window, renderer, catalog);
  // A window made fullscreen has no windowed size of its own to go back to.
  if (full) platform->windowed_ = Place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
  return platform;
}

Platform::Platform(Key, const Options& options, SDL_Window* window, SDL_Renderer* renderer,
                   const Catalog& catalog)
    : options_(options),
      window_(window),
      renderer_(renderer),
      draw_(std::make_unique<Renderer>(renderer, catalog, options.assets)),
      view_(options.view) {
  if (!options.touch_controls_sprite.empty()) {
    touch_controls_sprite_ = catalog.sprite(options.touch_controls_sprite);
  }
  // A replay's input is no touch: the controls' backdrop fades as for keys.
  if (options.ignore_input) touched(false);
  SDL_RendererInfo info{};
  vsync_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

Platform::~Platform() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  draw_.reset();  // textures and fonts go before the renderer and TTF
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

namespace {

// A window manager frames the windows it manages; on X11 a window with no frame
// at all has none to carry out a fullscreen request (SDL would then draw at the
// screen's size into the unchanged window, and show a cropped strip of it).
// Where SDL cannot tell the borders (Wayland, the web), the request is trusted.
[[nodiscard]] bool unmanaged(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top == 0 &&
         left == 0 && bottom == 0 && right == 0;
}

}  // namespace

// Both ways the window comes back at the size and place it had, set by hand:
// SDL leaves that to a window manager that may not be there.
void Platform::toggle_fullscreen() {
  const bool full = covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full) {
    if (!covering_) SDL_SetWindowFullscreen(window_, 0);
    covering_ = false;
    if (windowed_) {
      SDL_SetWindowSize(window_, windowed_->w, windowed_->h);
      SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
      windowed_.reset();
    }
    return;
  }
  Place was{};
  SDL_GetWindowPosition(window_, &was.x, &was.y);
  SDL_GetWindowSize(window_, &was.w, &was.h);
  windowed_ = was;
  SDL_Rect screen{};
  if (unmanaged(window_) &&
      SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
    covering_ = true;
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    return;
  }
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Platform::close() {
  if (!closed_ && options_.on_close) options_.on_close();
  closed_ = true;
  running_ = false;
}

Vec2 Platform::pointer(double window_fx, double window_fy) const {
  const Vec2 out = output_size(renderer_);
  return screen_fraction({window_fx, window_fy}, out, fit_view(out, view_));
}

double TouchFade::alpha(double seconds) {
  if (seconds < hold) return 1;
  return std::clamp(1 - (seconds - hold) / fade, 0.0, 1.0);
}

double Platform::touch_controls_alpha() const {
  if (other_input_since_ == 0) return 1;
  const Uint64 now = SDL_GetPerformanceCounter();
  return TouchFade::alpha(static_cast<double>(now - other_input_since_) /
                          static_cast<double>(SDL_GetPerformanceFrequency()));
}

void Platform::touched(bool touch) {
  if (touch) {
    other_input_since_ = 0;
  } else if (other_input_since_ == 0) {
    other_input_since_ = std::max<Uint64>(1, SDL_GetPerformanceCounter());
  }
}

bool Platform::pad_in_use(int which) {
  if (active_pad_ < 0) active_pad_ = which;
  return active_pad_ == which;
}

void Platform::pad_key(int code, bool down, Input& input) {
  if (code == 0) return;
  touched(false);
  if (down) {
    if (std::find(pad_codes_down_.begin(), pad_codes_down_.end(), code) == pad_codes_down_.end()) {
      pad_codes_down_.push_back(code);
    }
    input.key_down(code);
  } else {
    std::erase(pad_codes_down_, code);
    input.key_up(code);
  }
}

// An unplugged controller lets go of everything it held; the next one used takes over.
void Platform::pad_removed(int which, Input& input) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == which) {
      SDL_GameControllerClose(*it);
      pads_.erase(it);
      break;
    }
  }
  if (which != active_pad_) return;
  for (int code : pad_codes_down_) input.key_up(code);
  pad_codes_down_.clear();
  axis_side_ = {};
  active_pad_ = -1;
}

void Platform::handle(const SDL_Event& e, Input& input) {
  int ww = 1;
  int wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const auto mouse = [&](int x, int y) {
    return pointer(double(x) / std::max(1, ww), double(y) / std::max(1, wh));
  };
  if (options_.ignore_input && e.type != SDL_QUIT && e.type != SDL_APP_TERMINATING &&
      e.type != SDL_WINDOWEVENT) {
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      close();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      input.release_all();
      if (options_.on_background) options_.on_background();
      background_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          if (!options_.ignore_input) input.release_all();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (!options_.ignore_input) input.release_all();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      if (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT) != 0)) {
        if (e.key.repeat == 0) toggle_fullscreen();
        break;
      }
      touched(false);
      if (e.key.repeat != 0) break;
      // A key without a code of its own still counts as a key held.
      if (const int code = virtual_key(key); code != 0) {
        input.key_down(code);
      } else {
        input.uncoded_down(e.key.keysym.scancode);
      }
      break;
    }
    case SDL_KEYUP:
      if (const int code = virtual_key(e.key.keysym.sym); code != 0) {
        input.key_up(code);
      } else {
        input.uncoded_up(e.key.keysym.scancode);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which); pad != nullptr) {
        pads_.push_back(pad);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      pad_removed(e.cdevice.which, input);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!pad_in_use(e.cbutton.which)) break;
      pad_key(pad_button_code(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, input);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= axis_side_.size() || !pad_in_use(e.caxis.which)) break;
      int& side = axis_side_[e.caxis.axis];
      const int now = axis_side(e.caxis.value, side);
      if (now == side) break;
      const AxisKeys keys = axis_keys(e.caxis.axis);
      const auto code_of = [&keys](int s) { return s < 0 ? keys.negative : keys.positive; };
      if (side != 0) pad_key(code_of(side), false, input);
      if (now != 0) pad_key(code_of(now), true, input);
      side = now;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        touched(false);
        input.touch_down(Input::kMouse, mouse(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input.touch_up(Input::kMouse);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if ((e.motion.state & SDL_BUTTON_LMASK) != 0) {
        input.touch_move(Input::kMouse, mouse(e.motion.x, e.motion.y));
      } else {
        input.hover(mouse(e.motion.x, e.motion.y));
      }
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        touched(true);
        input.touch_down(touch_id(e.tfinger.fingerId), pointer(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
        input.touch_move(touch_id(e.tfinger.fingerId), pointer(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) input.touch_up(touch_id(e.tfinger.fingerId));
      break;
    default:
      break;
  }
}

bool Platform::step(World& world, Input& input) {
  SDL_Event e;
  while (running_ && SDL_PollEvent(&e) != 0) handle(e, input);
  if (!running_) return false;

  const Uint64 now = SDL_GetPerformanceCounter();
  if (minimised_ || background_) {
    // No frames while nobody can see them, and none made up afterwards.
    clock_.reset();
    last_tick_ = now;
    return true;
  }
  const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
  const int due =
      clock_.advance(last_tick_ == 0 ? 0 : static_cast<double>(now - last_tick_) / ticks_per_second,
                     world.speed());
  last_tick_ = now;
  for (int i = 0; i < due && !world.quitting(); ++i) {
    if (options_.before_frame && !options_.before_frame()) {
      close();
      return false;
    }
    if (options_.frame) {
      options_.frame();
    } else {
      world.frame();
    }
    if (options_.after_frame && !options_.after_frame()) {
      close();
      return false;
    }
  }
  if (world.quitting()) {
    close();
    return false;
  }

  // A present with nothing new in it is wasted work (and, where vsync is
  // absent or not honoured, a busy loop): draw only after a frame was
  // stepped, or when the window lost its picture.
  presented_ = due > 0 || redraw_;
  if (presented_) {
    present(world);
    redraw_ = false;
  }
  return true;
}

void Platform::rest(const World& world) {
  if (minimised_ || background_) {
    SDL_WaitEventTimeout(nullptr, 100);
    return;
  }
  if (presented_ && vsync_) return;  // the present waited for the display
  if (world.speed() > 0) {
    // Sleep until the next frame is due instead of spinning. Rounded up:
    // waking a little late only moves a frame, the clock keeps the pace.
    const double wait = 1 / world.speed() - clock_.backlog();
    if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
  } else {
    SDL_WaitEventTimeout(nullptr, 100);  // a still scene: only events can change it
  }
}

void Platform::present(const World& world) {
  const View& v = world.view();
  if (v.width != view_.x || v.height != view_.y) {
    view_ = {v.width, v.height};
#ifndef __EMSCRIPTEN__
    SDL_SetWindowMinimumSize(window_, static_cast<int>(v.width), static_cast<int>(v.height));
#endif
  }
  const Rect screen = fit_view(output_size(renderer_), view_);
  const DrawList* list = &world.draw_list();
  if (const Overdraw* extra = options_.overdraw ? options_.overdraw() : nullptr) {
    compose(*list, *extra, composed_);
    list = &composed_;
  }
  draw_->set_sprite_fade(touch_controls_sprite_, touch_controls_alpha());
  draw_->draw(*list, list->view, list->overlay_size, screen);
  SDL_RenderPresent(renderer_);
  ++presents_;
}

void Platform::forget_pause() {
  clock_.reset();
  last_tick_ = 0;
}

void vibrate(int milliseconds) {
#ifdef __EMSCRIPTEN__
  // Browsers without the call, or that refuse it before the page was touched,
  // simply do nothing.
  EM_ASM(
      {
        if (typeof navigator == "object" && navigator.vibrate) navigator.vibrate($0);
      },
      milliseconds);
#else
  (void)milliseconds;
#endif
}

#ifdef __EMSCRIPTEN__
namespace {

struct WebLoop {
  Platform* platform;
  World* world;
  Input* input;
  std::function<void()> on_hidden;
};

WebLoop loop;

void web_pass(void* arg) {
  auto* loop = static_cast<WebLoop*>(arg);
  if (!loop->platform->step(*loop->world, *loop->input)) {
    // A page cannot close itself: it tells the player instead.
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module['onGameEnded']) Module['onGameEnded']();
    });
    return;
  }
  // For the page and its tests: when the first picture was shown (ms since the
  // page began to load) and how many have been shown since.
  static int shown = 0;
  // clang-format off
  EM_ASM({
    if (!Module['rockboreFirstFrameMs']) Module['rockboreFirstFrameMs'] = performance.now();
    Module['rockboreFrames'] = $0;
  }, ++shown);
  // clang-format on
}

}  // namespace

// Called by the page when it is hidden or closed: it may never run again, so
// the game is saved as when an app goes to the background, and the saves are
// handed to IndexedDB. No frames run while nobody sees them.
extern "C" EMSCRIPTEN_KEEPALIVE void rockbore_page_hidden() {
  if (loop.input != nullptr) loop.input->release_all();
  if (loop.on_hidden) loop.on_hidden();
  make_durable();
  if (loop.platform != nullptr) emscripten_pause_main_loop();
}

// Called by the page when it is shown again: frames go on from where they
// stopped, none made up for the time hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void rockbore_page_shown() {
  if (loop.platform == nullptr) return;
  loop.platform->forget_pause();
  emscripten_resume_main_loop();
}

void Platform::run(World& world, Input& input) {
  // The browser calls one pass per displayed frame and does the waiting
  // itself. This call does not return: the page keeps the program's objects
  // (main's locals among them) alive while it is open.
  loop = {this, &world, &input, options_.on_background};
  last_tick_ = 0;
  emscripten_set_main_loop_arg(web_pass, &loop, 0, 1);
}
#else
void Platform::run(World& world, Input& input) {
  last_tick_ = 0;
  while (step(world, input)) rest(world);
}
#endif

}  // namespace engine::sdl
