// Feeds arbitrary bytes to the game as its save file and enters the game
// scene: the terrain restores its cells from it, the robot's creation loads
// the game state, and a few frames run. Nothing may crash, hang, read past a
// table or leave a NaN in the state record. (Infinities may stand: a level
// stored as 1e308 is kept, and a maximum of 100 × level overflows.)
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/catalog.h"
#include "core/game_state.h"
#include "core/identity.h"
#include "core/kinds.h"
#include "core/session.h"
#include "engine/headless/recording_audio.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch_folder() {
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string templ = (base / "rockbore-load-fuzz-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) std::abort();
  return templ;
}

struct Game {
  fs::path folder = scratch_folder();
  engine::RecordingAudio audio{assets::kSounds};
  core::Session session{audio, {.save_dir = folder, .seed = 1}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game game;
  engine::IniStore& storage = game.session.storage();
  (void)storage.remove(core::kSaveFile);
  {
    std::ofstream out(storage.path_of(core::kSaveFile), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  storage.forget();

  engine::World& w = game.session.world();
  w.enter_scene("room_default");
  for (int i = 0; i < 3; ++i) w.frame();
  const core::GameState& s = game.session.state();
  for (const core::NumberField& f : core::kNumberFields) {
    if (std::isnan(s.*f.member)) {
      std::fprintf(stderr, "%s = %g\n", std::string(f.name).c_str(), s.*f.member);
      __builtin_trap();
    }
  }
  if (engine::Entity* robot = w.first(core::Kind::player)) {
    if (!std::isfinite(robot->x()) || !std::isfinite(robot->y())) __builtin_trap();
  }
  return 0;
}
