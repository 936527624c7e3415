// The floor for the web benchmark (tests/web/bench.mjs): an SDL window that
// clears and presents once per displayed frame and does nothing else, built
// with the same libraries and flags as the page. What the game's frame costs
// on top of this is the game's own.
#include <SDL2/SDL.h>
#include <emscripten.h>

namespace {

SDL_Renderer* renderer = nullptr;
int frames = 0;

void pass() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM({ Module['rockboreFrames'] = $0; }, ++frames);
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("empty loop", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        880, 660, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) return 1;
  emscripten_set_main_loop(pass, 0, 1);
  return 0;
}
