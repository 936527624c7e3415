// One run of the game without its window: the state record, the world and the
// services it runs on. The SDL program, the scenario console, the tests and
// the benchmarks all start the game through a session.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/game_state.h"
#include "engine/world.h"
#include "frontend/feedback.h"

namespace core {

class Session {
 public:
  struct Options {
    // Empty: the player's data folder; with none (no home folder), the game
    // plays without saving.
    std::filesystem::path save_dir;
    std::optional<std::uint64_t> seed;  // empty: seeded from the clock
    // The front end's feedback watches the frames run through frame(); off,
    // frame() is the world's frame alone.
    bool feedback = true;
  };

  // `audio` is the backend the session plays through (SDL_mixer or recording).
  Session(engine::Audio& audio, const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Enters the first scene (menu_main unless another is named).
  void start(std::string_view scene = "menu_main");
  // The program's start (`--scene`): as `start`, with the keys working from the
  // first frame in whichever scene it is.
  void start_program(std::string_view scene);

  // Runs one frame of the world with the feedback watching it.
  void frame();

  [[nodiscard]] engine::World& world() { return *world_; }
  [[nodiscard]] frontend::Feedback* feedback() { return feedback_.get(); }
  [[nodiscard]] GameState& state() { return state_; }
  [[nodiscard]] engine::Input& input() { return input_; }
  [[nodiscard]] engine::IniStore& storage() { return *storage_; }
  [[nodiscard]] engine::Random& random() { return random_; }
  [[nodiscard]] engine::Banner& banner() { return banner_; }
  [[nodiscard]] engine::Audio& audio() { return audio_; }

 private:
  engine::Audio& audio_;
  GameState state_;
  engine::Input input_;
  engine::Random random_;
  engine::Banner banner_;
  std::unique_ptr<engine::IniStore> storage_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<frontend::Feedback> feedback_;
};

}  // namespace core
