// Recording a run into a replay file (`--record FILE`) and playing one back
// (`--replay FILE`, in a window or `--headless`). A replay starts from the
// save files the run started from, on a temporary save folder of its own, and
// feeds the world the recorded input calls before the frames they came
// before; every stored hash of the state must come out the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/console/temp_folder.h"
#include "core/session.h"
#include "engine/replay_file.h"
#include "engine/world.h"

namespace app {

// The files of the save folder that a replay starts from.
[[nodiscard]] std::vector<std::string> start_file_names();
// Those files as they are in `folder` now (a missing or unreadable one as absent).
[[nodiscard]] std::vector<engine::replay::StartFile> read_start_files(
    const std::filesystem::path& folder);
// Writes the files that were present into `folder`. False with a reason when one cannot be.
bool seed_folder(const std::filesystem::path& folder,
                 const std::vector<engine::replay::StartFile>& files, std::string& error);

// The hashes the recorder and the player compare: the total and each group's.
struct Hashes {
  std::uint64_t total = 0;
  std::vector<std::uint16_t> groups;
};
[[nodiscard]] Hashes hash_now(engine::World& w);
// The names of the state hash's groups, by index.
[[nodiscard]] std::vector<std::string> group_names(engine::World& w);

// Writes every call into the world's input, stamped with the frames run so far.
class Recorder final : public engine::InputObserver {
 public:
  // Opens FILE and writes the setup and start files. Null, with a reason, when it cannot.
  static std::unique_ptr<Recorder> open(const std::filesystem::path& file, engine::World& world,
                                        const engine::replay::Setup& setup,
                                        const std::vector<engine::replay::StartFile>& files,
                                        std::string& error);
  Recorder(engine::World& world, std::unique_ptr<std::ostream> out,
           const engine::replay::Setup& setup, const std::vector<engine::replay::StartFile>& files);

  void called(const engine::InputCall& call) override;
  // The program is about to save because it goes to the background.
  void background();
  // Run after every frame: stores a check every 60 frames.
  void after_frame();
  // Stores the last check and the end. False when the file could not be written.
  bool finish();
  [[nodiscard]] bool finished() const { return finished_; }

 private:
  void check();
  engine::World& world_;
  std::unique_ptr<std::ostream> out_;
  engine::replay::Writer writer_;
  std::vector<std::uint16_t> last_groups_;
  bool finished_ = false;
};

// Plays a replay back into a world that was started from its setup.
class Player {
 public:
  // `save` is what the program does when it goes to the background.
  Player(const engine::replay::Replay& replay, engine::World& world, std::function<void()> save);

  // Run before every frame: feeds the calls made before it. False once the
  // recording's frames have all been run, or after a divergence.
  bool before_frame();
  // Run after every frame: compares the checks stored for it. False at a divergence.
  bool after_frame();
  // Compares what is left, prints the outcome and returns the exit status:
  // 0 every check matched, 1 the replay diverged (or its window was closed
  // before the end).
  int finish(std::ostream& out);

 private:
  bool compare_checks();
  const engine::replay::Replay& replay_;
  engine::World& world_;
  std::function<void()> save_;
  std::size_t next_ = 0;
  std::vector<std::uint16_t> expected_;  // each group's hash as the recording last had it
  std::optional<std::string> diverged_;
};

// A replay read, with the temporary save folder it runs on seeded from its start files.
struct ReplayStart {
  engine::replay::Replay replay;
  console::TempFolder folder;
  [[nodiscard]] core::Session::Options session() const {
    return {.save_dir = folder.path(), .seed = replay.setup.seed};
  }
};
// Null, with a one-line reason, when the file cannot be played.
[[nodiscard]] std::unique_ptr<ReplayStart> prepare_replay(const std::filesystem::path& file,
                                                          std::string& error);

// Plays FILE with no window and no audio device as fast as it can, on a
// temporary save folder. Returns the exit status: 0 matched, 1 diverged, 2 an
// unusable file (with a one-line reason on `err`).
int replay_headless(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// Replays FILE into a new file with the hashes this build computes (for a
// change of behaviour made on purpose). Returns 0, or 2 with a reason on `err`.
int rehash(const std::filesystem::path& file, const std::filesystem::path& to, std::ostream& out,
           std::ostream& err);

}  // namespace app
