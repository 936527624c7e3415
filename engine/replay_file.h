// The replay file: what a run started from and every call that fed its input,
// frame by frame, with the hash of the state every 60 frames and at the end.
// docs/replay-format.md describes the bytes. Everything is little-endian and
// fixed in width or a LEB128 varint; doubles are stored as their bit patterns,
// so a file reads the same on every platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace engine::replay {

inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::string_view kMagic = "RBREPLAY";
// A check of the state is stored after every frame whose number is a multiple of this.
inline constexpr std::uint64_t kCheckEvery = 60;
// Larger files are refused unread.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// A file of the save folder as it was when the run began.
struct StartFile {
  std::string name;
  bool present = false;
  std::string bytes;
  friend bool operator==(const StartFile&, const StartFile&) = default;
};

struct Setup {
  std::uint64_t seed = 0;
  std::string scene;              // the scene the program started in
  std::vector<std::string> args;  // the command line, for whoever reads the file
  std::uint32_t groups = 0;       // how many groups the state hash has
  friend bool operator==(const Setup&, const Setup&) = default;
};

// A group of the state hash whose short hash changed since the last check.
struct GroupHash {
  std::uint32_t index = 0;
  std::uint16_t hash = 0;
  friend bool operator==(const GroupHash&, const GroupHash&) = default;
};

struct Record {
  enum class Kind : std::uint8_t { input, background, check };
  // Input and background: made when the world had run `frame` frames, so
  // before frame `frame` + 1. Check: the state after frame `frame`.
  std::uint64_t frame = 0;
  Kind kind = Kind::input;
  InputCall call{};                // input
  std::uint64_t hash = 0;          // check
  std::vector<GroupHash> changed;  // check
};

struct Replay {
  Setup setup;
  std::vector<StartFile> files;
  std::vector<Record> records;  // in the order they were made
  std::uint64_t frames = 0;     // frames run in all
  std::uint64_t hash = 0;       // the state at the end
};

struct ReadResult {
  std::optional<Replay> replay;
  std::string error;  // one line, when there is no replay
};
[[nodiscard]] ReadResult parse(std::string_view bytes);
[[nodiscard]] ReadResult read(const std::filesystem::path& path);

// Writes a replay as the run goes, in sections of ten seconds of play each,
// so that a long run holds little in memory. Hover and touch moves that
// another of the same kind replaces before the next frame are left out: the
// input ends up the same.
class Writer {
 public:
  Writer(std::ostream& out, const Setup& setup, const std::vector<StartFile>& files);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  void input(std::uint64_t frame, const InputCall& call);
  void background(std::uint64_t frame);
  void check(std::uint64_t frame, std::uint64_t hash, const std::vector<GroupHash>& changed);
  // Writes what is left and the end section. False when the stream failed.
  bool finish(std::uint64_t frames, std::uint64_t hash);
  [[nodiscard]] bool good() const { return out_.good(); }

 private:
  struct Pending {
    std::uint64_t frame;
    InputCall call;
  };
  void flush_pending();
  void encode(const Record& r);
  void write_chunk();
  struct Coords;
  std::ostream& out_;
  std::string chunk_;
  std::uint64_t last_frame_ = 0;
  std::uint64_t checks_in_chunk_ = 0;
  std::optional<Pending> pending_;
  std::unique_ptr<Coords> coords_;
};

// Writes a whole replay at once, as the Writer would have written it as it went
// (for tools and tests that edit one). False when the stream failed.
bool write(std::ostream& out, const Replay& replay);

}  // namespace engine::replay
