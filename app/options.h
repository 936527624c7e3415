// The program's command line: the options, their values and what a wrong one
// is told. A wrong command line is refused whole, with one line naming the
// option and what it takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 16;

struct Options {
  bool fullscreen = false;
  int scale = 2;
  std::string scene = "menu_main";
  std::optional<std::uint64_t> seed;
  std::filesystem::path save_dir;
  bool scene_given = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> record;  // record the run into this file
  std::optional<std::filesystem::path> replay;  // play this recording back
  bool headless = false;                        // the replay without a window or sound
  std::optional<std::filesystem::path> rehash;  // write the replay again with new hashes
  bool help = false;
  bool version = false;
};

struct Parsed {
  Options options;
  std::string error;  // empty when the command line is good
};

// Whether the game has a scene of that name.
[[nodiscard]] bool known_scene(std::string_view name);

// Parses the arguments after the program's name.
[[nodiscard]] Parsed parse_options(std::span<const char* const> args);

}  // namespace app
