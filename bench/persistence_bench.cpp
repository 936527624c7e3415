// Entering the game scene from a save of a deep, well-dug world, beside a
// fresh world's build; writing that save; and the store's reads that the
// restore makes (one open and one read per block).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "assets/catalog.h"
#include "core/identity.h"
#include "core/kinds.h"
#include "core/session.h"
#include "engine/headless/recording_audio.h"
#include "persistence/save.h"
#include "persistence/save_keys.h"

namespace {

namespace fs = std::filesystem;
using core::Kind;

fs::path scratch_folder() {
  std::string templ = (fs::temp_directory_path() / "rockbore-bench-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) std::abort();
  return templ;
}

// A game with its own save folder.
struct Game {
  fs::path folder = scratch_folder();
  engine::RecordingAudio audio{assets::kSounds};
  std::unique_ptr<core::Session> session =
      std::make_unique<core::Session>(audio, core::Session::Options{.save_dir = folder, .seed = 1});
  ~Game() {
    session.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  engine::World& w() { return session->world(); }

  // A deep, well-dug world: a shaft to the bottom, every other row dug out
  // across half its width, ores where dirt stood, the robot deep down; saved.
  void save_dug_world() {
    w().enter_scene("room_default");
    w().activate_all();
    int n = 0;
    for (int y = persistence::kFirstRowY; y <= persistence::kLastRowY; y += persistence::kCell) {
      for (int x = persistence::kFirstColumnX; x <= persistence::kLastColumnX;
           x += persistence::kCell, ++n) {
        engine::Entity* e = w().at_point(x, y);
        if (e == nullptr || e->kind() == engine::KindId(Kind::player)) continue;
        if (x == 975 || ((y / 50) % 2 == 0 && x < 600)) {
          w().destroy(*e);
        } else if (n % 17 == 0) {
          w().change_kind(*e, n % 2 ? Kind::gold : Kind::iron, false);
        }
      }
    }
    w().first(Kind::player)->set_position(950, 14900);
    if (!persistence::saveGame(w())) std::abort();
  }
};

void BM_EnterGameFromDugSave(benchmark::State& state) {
  Game game;
  game.save_dug_world();
  for (auto _ : state) {
    // From opening the file (parsed afresh from the disk) to the first frame.
    game.session->storage().forget();
    game.w().enter_scene("room_default");
    game.w().frame();
  }
}
BENCHMARK(BM_EnterGameFromDugSave)->Unit(benchmark::kMillisecond);

void BM_EnterGameFreshWorld(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.w().enter_scene("room_default");
    game.w().frame();
  }
}
BENCHMARK(BM_EnterGameFreshWorld)->Unit(benchmark::kMillisecond);

void BM_SaveDugWorld(benchmark::State& state) {
  Game game;
  game.save_dug_world();
  game.w().enter_scene("room_default");
  for (auto _ : state) {
    if (!persistence::saveGame(game.w())) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDugWorld)->Unit(benchmark::kMillisecond);

void BM_ParseSaveFile(benchmark::State& state) {
  Game game;
  game.save_dug_world();
  engine::IniStore& store = game.session->storage();
  for (auto _ : state) {
    store.forget();
    const engine::IniFile f = store.open(core::kSaveFile);
    benchmark::DoNotOptimize(f.read_real("Player1", "player_money", 0));
  }
}
BENCHMARK(BM_ParseSaveFile)->Unit(benchmark::kMicrosecond);

// What the restore costs the store: every block opens the file and reads its cell.
void BM_RestoreReadsOfEveryCell(benchmark::State& state) {
  Game game;
  game.save_dug_world();
  engine::IniStore& store = game.session->storage();
  (void)store.open(core::kSaveFile);
  for (auto _ : state) {
    for (int y = persistence::kFirstRowY; y <= persistence::kLastRowY; y += persistence::kCell) {
      for (int x = persistence::kFirstColumnX; x <= persistence::kLastColumnX;
           x += persistence::kCell) {
        if (!store.exists(core::kSaveFile)) std::abort();
        const engine::IniFile f = store.open(core::kSaveFile);
        benchmark::DoNotOptimize(f.read_text("Blocks", persistence::cell_key(x, y), "false"));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * persistence::kBlockKeys);
}
BENCHMARK(BM_RestoreReadsOfEveryCell)->Unit(benchmark::kMicrosecond);

}  // namespace
