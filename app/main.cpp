// The program: parses the command line, then either hands a scenario script
// to the console (no window, no audio device) or opens the window and plays.
#include <SDL2/SDL.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/console.h"
#include "app/options.h"
#include "assets/catalog.h"
#include "core/registry.h"
#include "core/session.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/platform.h"
#include "engine/storage.h"
#include "frontend/lifecycle.h"

namespace {

constexpr const char* kUsage =
    "usage: rockbore [--windowed | --fullscreen] [--scale N] [--scene NAME] [--seed N]"
    " [--save-dir DIR] [--script FILE] [--help] [--version]";

constexpr const char* kHelp =
    "rockbore: a mining game.\n"
    "\n"
    "  --windowed        play in a window (the default)\n"
    "  --fullscreen      play on the whole screen (F11 or Alt+Enter switches)\n"
    "  --scale N         the window is N times the 440 x 330 view, 1 to 16 (default 2)\n"
    "  --scene NAME      start in this scene (menu_main, menu_options, room_default)\n"
    "  --seed N          seed the random numbers (default: the clock; 1 for a script)\n"
    "  --save-dir DIR    keep the save files in DIR\n"
    "  --script FILE     run a scenario script without a window and exit with its result\n"
    "  --version         print the version\n"
    "  --help            print this help\n";

// The assets folder, looked for in this order: beside the program (a
// folder carried around whole; the web page's files), the share folder of the
// prefix it is installed in (bin/../share/rockbore, wherever the prefix was
// moved), ../assets (a build folder in the source tree), the source tree it
// was built from, the share folder of the prefix it was configured for, and
// last ./assets.
std::filesystem::path find_assets() {
  std::vector<std::filesystem::path> places;
  if (char* base = SDL_GetBasePath(); base != nullptr) {
    const std::filesystem::path here(base);
    SDL_free(base);
    places.push_back(here / "assets");
    places.push_back(here / ".." / "share" / "rockbore");
    places.push_back(here / ".." / "assets");
  }
  places.emplace_back(ROCKBORE_SOURCE_ASSETS);
  places.emplace_back(ROCKBORE_INSTALLED_ASSETS);
  places.emplace_back("assets");
  for (const auto& p : places) {
    std::error_code ec;
    if (std::filesystem::is_directory(p / "sprites", ec)) return p.lexically_normal();
  }
  return places.back();
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit must fail the write that passes it (EFBIG, which the
  // save reports and survives), not kill the game in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  const app::Parsed parsed = app::parse_options(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "rockbore: %s\n%s\n", parsed.error.c_str(), kUsage);
    return 2;
  }
  const app::Options* args = &parsed.options;
  if (args->help) {
    std::printf("%s\n%s", kUsage, kHelp);
    return 0;
  }
  if (args->version) {
    std::printf("rockbore 0.1.0\n");
    return 0;
  }
  if (args->script) {
#ifdef ROCKBORE_WEB_PAGE
    // The page has no script files to run, and leaving the console out keeps
    // its download small; the console for Node is rockbore_console.js.
    std::fprintf(stderr, "rockbore: --script runs in rockbore_console.js, not in the page\n");
    return 2;
#else
    return console::run_script(
        {.script = *args->script, .seed = args->seed, .save_dir = args->save_dir});
#endif
  }

  const std::filesystem::path assets = find_assets();
  const engine::Catalog catalog = assets::catalog();
  // The session's world is made after the window, so the callbacks reach it
  // through this pointer.
  core::Session* running = nullptr;
  const auto save = [&running] {
    if (running != nullptr) (void)frontend::save_if_playing(running->world());
  };
  // Frames run through the session, so that its feedback watches them and
  // lays its picture over theirs.
  const auto frame = [&running] {
    if (running != nullptr) running->frame();
  };
  const auto overdraw = [&running]() -> const engine::Overdraw* {
    frontend::Feedback* f = running != nullptr ? running->feedback() : nullptr;
    return f != nullptr ? f->overdraw() : nullptr;
  };
  engine::sdl::Options window{.scale = args->scale,
                              .fullscreen = args->fullscreen,
                              .assets = assets,
                              .on_close = save,
                              .on_background = save,
                              .touch_controls_sprite = "controls_background",
                              .frame = frame,
                              .overdraw = overdraw};
  std::string error;
  // Declared first so that it is torn down last: SDL_Quit ends everything.
  const std::unique_ptr<engine::sdl::Platform> platform =
      engine::sdl::Platform::open(window, catalog, error);
  if (!platform) {
    std::fprintf(stderr, "rockbore: cannot open a window: %s; is a display available?\n",
                 error.c_str());
    return 2;
  }
  engine::sdl::MixerAudio audio(catalog.sounds, assets);
  core::Session session(
      audio,
      {.save_dir = args->save_dir.empty() ? engine::IniStore::default_folder() : args->save_dir,
       .seed = args->seed});
  running = &session;
  if (frontend::Feedback* f = session.feedback()) f->set_vibrate(engine::sdl::vibrate);
  session.start_program(args->scene);
  platform->run(session.world(), session.input());
  running = nullptr;
  return 0;
}
