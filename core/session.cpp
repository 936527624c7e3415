#include "core/session.h"

#include <chrono>

#include "assets/catalog.h"
#include "core/registry.h"
#include "frontend/controls.h"
#include "frontend/keys.h"

namespace core {

Session::Session(engine::Audio& audio, const Options& options) : audio_(audio) {
  if (options.seed) {
    random_.seed_with(*options.seed);
  } else {
    random_.seed_with(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  }
  storage_ = std::make_unique<engine::IniStore>(
      options.save_dir.empty()
          ? engine::IniStore::default_folder().value_or(std::filesystem::path())
          : options.save_dir);
  reset_to_new_game(state_);
  world_ = std::make_unique<engine::World>(kinds(), assets::catalog(), scenes(),
                                           engine::Services{.audio = audio_,
                                                            .storage = *storage_,
                                                            .random = random_,
                                                            .banner = banner_,
                                                            .input = input_});
  world_->set_user(&state_);
  // The main menu sets the overlay in its first frame; a run that enters
  // another scene before that (a script, a test) gets the same overlay, so
  // the on-screen regions lie where the game puts them.
  world_->set_overlay_size(frontend::kOverlayWidth, frontend::kOverlayHeight);
  world_->keys().set_def(&frontend::key_layer());
  if (options.feedback) feedback_ = std::make_unique<frontend::Feedback>();
}

Session::~Session() = default;

void Session::frame() {
  if (feedback_) feedback_->before_frame(*world_);
  world_->frame();
  if (feedback_) feedback_->after_frame(*world_);
}

void Session::start(std::string_view scene) { world_->enter_scene(scene); }

void Session::start_program(std::string_view scene) {
  // The main menu gives the key variables their codes a frame after its entry;
  // a program started in another scene gets them at once, or Escape, M and the
  // other assigned keys would do nothing in it.
  if (scene != scenes()[kSceneMainMenu].name) frontend::assign_keys(state_);
  start(scene);
}

}  // namespace core
