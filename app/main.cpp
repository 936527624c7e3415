// The program: parses the command line, then either hands a scenario script
// to the console (no window, no audio device) or opens the window and plays.
#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/console.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/save_folder.h"
#include "assets/catalog.h"
#include "core/registry.h"
#include "core/session.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/paths.h"
#include "engine/sdl/platform.h"
#include "engine/storage.h"
#include "frontend/lifecycle.h"

namespace {

constexpr const char* kUsage =
    "usage: rockbore [--windowed | --fullscreen] [--scale N] [--scene NAME] [--seed N]"
    " [--save-dir DIR] [--script FILE] [--record FILE] [--replay FILE [--headless]]"
    " [--help] [--version]";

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
    "  --record FILE     record the game into FILE: its start, its save files and every\n"
    "                    input, to play it back with --replay (attach it to a bug report)\n"
    "  --replay FILE     play a recorded game back in a window, at its speed, on a\n"
    "                    temporary save folder (never your own saves)\n"
    "  --headless        with --replay: no window and no sound, as fast as it goes; prints\n"
    "                    'replay: N frames, hash H' (exit 0) or where it diverges (exit 1)\n"
    "  --rehash OUT      with --replay: write the replay again into OUT with the hashes\n"
    "                    this build computes (after a change of behaviour made on purpose)\n"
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
#ifdef SIGXFSZ
  // A file size limit must fail the write that passes it (EFBIG, which the
  // save reports and survives), not kill the game in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  engine::use_parent_console();
  const std::vector<std::string> arguments = engine::program_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& a : arguments) pointers.push_back(a.c_str());
  const app::Parsed parsed = app::parse_options(pointers);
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

  if (args->replay && args->rehash)
    return app::rehash(*args->replay, *args->rehash, std::cout, std::cerr);
  if (args->replay && args->headless)
    return app::replay_headless(*args->replay, std::cout, std::cerr);

  // A replay in a window runs on the temporary save folder its recording seeds.
  std::unique_ptr<app::ReplayStart> replay;
  if (args->replay) {
    std::string why;
    replay = app::prepare_replay(*args->replay, why);
    if (!replay) {
      std::fprintf(stderr, "rockbore: %s: cannot replay: %s\n", args->replay->string().c_str(),
                   why.c_str());
      return 2;
    }
  }

  // The save folder is this program's alone while it runs; a second copy of
  // the game on it says so and ends before it reads or writes anything there.
  std::filesystem::path save_dir = replay ? replay->session().save_dir : args->save_dir;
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
    std::fprintf(stderr, "rockbore: %s (%s)\n", message.c_str(), save_dir.string().c_str());
    // Shown without the game's window: where no window can open, stderr has said it.
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "rockbore", message.c_str(), nullptr);
    return 1;
  }

  // A recording needs the seed the run really takes, and the save files as they were.
  const std::optional<std::uint64_t> seed =
      args->seed || !args->record
          ? args->seed
          : std::optional<std::uint64_t>(static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count()));
  std::vector<engine::replay::StartFile> start_files;
  if (args->record && !save_dir.empty()) start_files = app::read_start_files(save_dir);

  const std::filesystem::path assets = find_assets();
  const engine::Catalog catalog = assets::catalog();
  // The session's world is made after the window, so the callbacks reach it
  // through these pointers.
  core::Session* running = nullptr;
  app::Recorder* recorder = nullptr;
  app::Player* player = nullptr;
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
  engine::sdl::Options window;
  window.scale = args->scale;
  window.fullscreen = args->fullscreen;
  window.assets = assets;
  window.on_close = save;
  window.on_background = save;
  window.touch_controls_sprite = "controls_background";
  window.frame = frame;
  window.overdraw = overdraw;
  if (args->record) {
    // The end is stored before the closing save, which the replay does not make.
    window.on_close = [&recorder, save] {
      if (recorder != nullptr) (void)recorder->finish();
      save();
    };
    window.on_background = [&recorder, save] {
      if (recorder != nullptr) recorder->background();
      save();
    };
    window.after_frame = [&recorder] {
      if (recorder != nullptr) recorder->after_frame();
      return true;
    };
  }
  if (replay) {
    window.ignore_input = true;
    window.on_close = nullptr;
    window.on_background = nullptr;
    window.before_frame = [&player] { return player == nullptr || player->before_frame(); };
    window.after_frame = [&player] { return player == nullptr || player->after_frame(); };
  }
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
  core::Session session(audio, replay ? replay->session()
                                      : core::Session::Options{.save_dir = save_dir, .seed = seed});
  running = &session;
  if (frontend::Feedback* f = session.feedback()) f->set_vibrate(engine::sdl::vibrate);
  std::unique_ptr<app::Recorder> recording;
  if (args->record) {
    const engine::replay::Setup setup{
        .seed = *seed,
        .scene = args->scene,
        .args = {argv + 1, argv + argc},
        .groups = static_cast<std::uint32_t>(app::group_names(session.world()).size())};
    recording = app::Recorder::open(*args->record, session.world(), setup, start_files, error);
    if (!recording) {
      std::fprintf(stderr, "rockbore: cannot record: %s\n", error.c_str());
      return 2;
    }
    recorder = recording.get();
    session.input().set_observer(recorder);
  }
  std::optional<app::Player> playing;
  if (replay) {
    session.start_program(replay->replay.setup.scene);
    playing.emplace(replay->replay, session.world(),
                    [&session] { (void)frontend::save_if_playing(session.world()); });
    player = &*playing;
  } else {
    session.start_program(args->scene);
  }
  platform->run(session.world(), session.input());
  running = nullptr;
  if (playing) return playing->finish(std::cout);
  if (recording) {
    const bool written = recording->finish();
    session.input().set_observer(nullptr);
    if (!written) {
      std::fprintf(stderr, "rockbore: the recording %s could not be written\n",
                   args->record->string().c_str());
      return 1;
    }
    std::printf("recorded %llu frames into %s\n",
                static_cast<unsigned long long>(session.world().frames()),
                args->record->string().c_str());
  }
  return 0;
}
