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

void BM_DrawFrame(benchmark::State& st) {
  const Libraries libraries;
  bench::Game game;
  game.play_at(static_cast<int>(st.range(0)));
  const engine::DrawList& list = game.world().draw_list();

  constexpr int kWidth = 880;
  constexpr int kHeight = 660;
  // The pixel format of a window on a 24-bit X display.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> target(
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> sdl(SDL_CreateSoftwareRenderer(target.get()));
  if (!target || !sdl) std::abort();
  engine::sdl::Renderer renderer(sdl.get(), assets::catalog(), ROCKBORE_SOURCE_ASSETS);
  const engine::Rect screen = engine::sdl::fit_view({kWidth, kHeight}, {list.view.w, list.view.h});
  for (auto _ : st) {
    renderer.draw(list, list.view, list.overlay_size, screen);
    SDL_RenderPresent(sdl.get());  // runs the queued commands
  }
  st.counters["commands"] = static_cast<double>(list.world.size() + list.overlay.size());
}
BENCHMARK(BM_DrawFrame)->ArgName("rows")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
