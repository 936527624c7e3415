// What one frame costs to draw on a machine without a GPU: the draw list of a
// frame of the real game, at the surface and 100 rows down, drawn by the SDL
// backend's renderer with SDL's software renderer into an 880 x 660 target
// (the default window, twice the view). No display is needed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "assets/catalog.h"
#include "bench/game.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/renderer.h"

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The libraries the renderer needs, for the life of the benchmark.
struct Libraries {
  Libraries() {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) std::abort();
  }
  ~Libraries() {
    TTF_Quit();
    IMG_Quit();
  }
};

// SDL's software renderer drawing into an 880 x 660 surface (the default
// window, twice the view) in the pixel format of a window on a 24-bit X display.
struct SoftwareScreen {
  static constexpr int kWidth = 880;
  static constexpr int kHeight = 660;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> target{
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888)};
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> sdl{
      target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr};
  engine::sdl::Renderer renderer{checked(sdl.get()), assets::catalog(), ROCKBORE_SOURCE_ASSETS};

  static SDL_Renderer* checked(SDL_Renderer* r) {
    if (r == nullptr) std::abort();
    return r;
  }
  void draw(const engine::DrawList& list) {
    const engine::Rect screen =
        engine::sdl::fit_view({kWidth, kHeight}, {list.view.w, list.view.h});
    renderer.draw(list, list.view, list.overlay_size, screen);
    SDL_RenderPresent(sdl.get());  // runs the queued commands
  }
};

void BM_DrawFrame(benchmark::State& st) {
  const Libraries libraries;
  bench::Game game;
  game.play_at(static_cast<int>(st.range(0)));
  const engine::DrawList& list = game.world().draw_list();
  SoftwareScreen screen;
  for (auto _ : st) screen.draw(list);
  st.counters["commands"] = static_cast<double>(list.world.size() + list.overlay.size());
}
BENCHMARK(BM_DrawFrame)->ArgName("rows")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// The same frame while the feedback shows its busiest picture, a blast beside
// the robot: the dust, the damage flash and the shake laid over the list.
void BM_DrawFrameWithEffects(benchmark::State& st) {
  const Libraries libraries;
  bench::Game game;
  game.play_at(static_cast<int>(st.range(0)));
  engine::Entity* robot = game.world().first(core::Kind::player);
  game.world().create(core::Kind::explosion, robot->x() - 50, robot->y() - 50);
  game.session().frame();
  const engine::DrawList& list = game.world().draw_list();
  const engine::Overdraw* extra = game.session().feedback()->overdraw();
  if (extra == nullptr) std::abort();

  SoftwareScreen screen;
  engine::DrawList composed;
  for (auto _ : st) {
    engine::compose(list, *extra, composed);
    screen.draw(composed);
  }
  st.counters["extra"] = static_cast<double>(extra->world.size());
}
BENCHMARK(BM_DrawFrameWithEffects)
    ->ArgName("rows")
    ->Arg(0)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
