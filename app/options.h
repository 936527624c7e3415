// The program's command line: the options, their values and what a wrong one
// is told. A wrong command line is refused whole, with one line naming the
// option and what it takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace app {

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 16;

struct Options {
  bool fullscreen = false;
  int scale = 2;
  std::string scene = "menu_main";
  std::optional<std::uint64_t> seed;
  std::filesystem::path save_dir;
  std::optional<std::filesystem::path> script;
  bool help = false;
  bool version = false;
};

struct Parsed {
  Options options;
  std::string error;  // empty when the command line is good
};

// Parses the arguments after the program's name.
[[nodiscard]] Parsed parse_options(std::span<const char* const> args);

}  // namespace app
