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
#include "app/save_folder.h"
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
    return console::run_script(
        {.script = *args->script, .seed = args->seed, .save_dir = args->save_dir});
  }

  // The save folder is this program's alone while it runs; a second copy of
  // the game on it says so and ends before it reads or writes anything there.
  std::filesystem::path save_dir = args->save_dir;
  if (save_dir.empty()) {
    save_dir = engine::IniStore::default_folder().value_or(std::filesystem::path());
    if (save_dir.empty()) {
      std::fprintf(stderr,
                   "rockbore: neither HOME nor XDG_DATA_HOME is set and no home folder is known "
                   "for this user: the game plays without saving (--save-dir DIR saves in DIR)\n");
    }
  }
  const std::optional<engine::FolderLock> lock =
      save_dir.empty() ? std::optional<engine::FolderLock>(engine::FolderLock())
                       : app::lock_save_folder(save_dir);
  if (!lock) {
    const std::string message(app::kFolderInUse);
    std::fprintf(stderr, "rockbore: %s (%s)\n", message.c_str(), save_dir.c_str());
    // Shown without the game's window: where no window can open, stderr has said it.
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "rockbore", message.c_str(), nullptr);
    return 1;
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
  core::Session session(audio, {.save_dir = save_dir, .seed = args->seed});
  running = &session;
  if (frontend::Feedback* f = session.feedback()) f->set_vibrate(engine::sdl::vibrate);
  session.start_program(args->scene);
  platform->run(session.world(), session.input());
  running = nullptr;
  return 0;
}
