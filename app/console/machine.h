// Running a parsed script against a live world: names are read and written,
// inputs are fed between frames, frames are run, expects are counted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/script.h"
#include "core/game_state.h"
#include "engine/headless/recording_audio.h"
#include "engine/world.h"
#include "frontend/feedback.h"

namespace console {

// What a script acts on. The session provides it in the program; tests may
// build one from a world of their own kinds.
struct Target {
  engine::World& world;
  core::GameState& state;
  engine::RecordingAudio& audio;
  engine::Input& input;
  engine::Random& random;
  engine::IniStore& storage;
  std::filesystem::path script_dir;  // `ini copy` paths are relative to it
};

// A fault outside the script that shows only when it runs (the save folder
// refuses a write or a copy); it stops the script.
struct RunFault {
  std::string message;
};

// A check that fails while the script runs: something needed is not there
// (`@KIND` with no active KIND, `remove` where nothing is, a field the entity
// found has not, `touch move` with no touch down) or a value cannot serve (`none` or a text where a
// number is needed, division by zero). It counts as a failed check of its line, reported like a
// failed expect ("... got none"), and the script goes on.
struct CheckFailed {
  std::string message;
};

class Machine {
 public:
  Machine(Target target, std::ostream& out);

  // The front end's feedback that `effect(NAME)` reads, and the frame runner
  // that feeds it (the session's). Without them effects read as not showing
  // and frames are the world's alone.
  void watch_feedback(const frontend::Feedback* feedback, std::function<void()> frame) {
    feedback_ = feedback;
    frame_ = std::move(frame);
  }

  // Runs every command in order. Failed expects and prints go to `out`; a run
  // fault goes to `err` as "FILE:LINE: error: ...". Returns 0 when every expect
  // held, 1 when one failed, 2 after a run fault.
  [[nodiscard]] int run(const Script& script, std::string_view file, std::ostream& err);
  // Runs one command (throws RunFault or CheckFailed).
  void execute(const Command& command, std::string_view file);

  [[nodiscard]] Value get(const Name& name);
  void set(const Name& name, const Value& value);
  [[nodiscard]] Value evaluate(const Operand& operand);

  [[nodiscard]] int passed() const { return passed_; }
  [[nodiscard]] int failed() const { return failed_; }
  [[nodiscard]] std::uint64_t frames() const { return target_.world.frames() - first_frame_; }

 private:
  struct Exec;
  struct Read;
  struct Write;

  void run_frames(std::int64_t n);
  // Feeds the pointer and touch inputs given since the last frame, in order.
  void feed_pending_input();
  [[nodiscard]] double number(const Coord& c) const;
  [[nodiscard]] engine::Vec2 point(const Point& p);
  [[nodiscard]] engine::Vec2 to_screen(engine::Vec2 world_point) const;
  [[nodiscard]] engine::Entity* robot();
  [[nodiscard]] engine::Entity& entity_at(engine::Vec2 p);
  [[nodiscard]] Value read_field(const engine::Entity& e, const EntityField& f) const;
  void write_field(engine::Entity& e, const EntityField& f, double v);
  [[nodiscard]] int own_field(const engine::Entity& e, const EntityField& f) const;

  Target target_;
  std::ostream& out_;
  std::uint64_t first_frame_;
  std::map<std::string, Value, std::less<>> vars_;
  // Starts of each catalog sound before the first line (the first scene's
  // creation rules may start some): `sound(NAME).starts` counts from here.
  std::map<std::string, int, std::less<>> starts_before_;
  // Pointer and touch inputs wait for the next frame: a world point becomes a
  // screen point through the view as it stands when that frame begins.
  std::vector<std::function<void()>> pending_input_;
  const frontend::Feedback* feedback_ = nullptr;
  std::function<void()> frame_;
  bool pointer_down_ = false;
  bool touch_down_ = false;
  int passed_ = 0;
  int failed_ = 0;
};

// The touch id the console's `touch` commands use (the mouse has its own).
inline constexpr std::int64_t kTouchId = 1;
// The overlay the `touch` commands give their points in.
inline constexpr double kOverlayWidth = 320;
inline constexpr double kOverlayHeight = 240;

// The parser's vocabulary of a kind table, a catalog and a scene list.
[[nodiscard]] Vocabulary vocabulary_of(const engine::KindRegistry& kinds,
                                       const engine::Catalog& catalog,
                                       std::span<const engine::SceneDef> scenes);

}  // namespace console
