// The real game without a window, for the benchmarks: a session on the
// recording audio, saving into a folder of its own that goes with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "assets/catalog.h"
#include "core/kinds.h"
#include "core/session.h"
#include "engine/headless/recording_audio.h"

namespace bench {

class Game {
 public:
  Game() : audio_(assets::kSounds, 60) {
    std::string templ = (std::filesystem::temp_directory_path() / "rockbore-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    dir_ = templ;
    session_ = std::make_unique<core::Session>(audio_,
                                               core::Session::Options{.save_dir = dir_, .seed = 1});
  }
  ~Game() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::World& world() { return session_->world(); }
  core::GameState& state() { return session_->state(); }
  engine::Input& input() { return session_->input(); }
  core::Session& session() { return *session_; }

  // Enters the game from the main menu, as a player does (its controller
  // assigns the keys and sets the overlay's size; Play hides the banner), with
  // the robot standing in a dug cell `rows` below the surface (none: it stays
  // there). Returns the robot.
  engine::Entity& enter_at(int rows) {
    engine::World& w = world();
    w.enter_scene("menu_main");
    for (int i = 0; i < 2; ++i) w.frame();
    session_->banner().hide();
    w.enter_scene("room_default");
    const double y = 150 + 50.0 * rows;
    engine::Entity* robot = w.first(core::Kind::player);
    if (rows > 0) {
      while (engine::Entity* e = w.at_point(robot->x() + 25, y + 25)) w.destroy(*e);
      robot->set_position(robot->x(), y);
      state().hoverMax = y;
    }
    return *robot;
  }
  // enter_at, then play past the first activation pass and the settling.
  void play_at(int rows) {
    enter_at(rows);
    for (int i = 0; i < 100; ++i) world().frame();
  }

 private:
  engine::RecordingAudio audio_;
  std::filesystem::path dir_;
  std::unique_ptr<core::Session> session_;
};

}  // namespace bench
