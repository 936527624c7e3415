// The scenario console: runs a script of frames, inputs and checks against the
// real game without a window or an audio device (`rockbore --script FILE`).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace console {

struct Options {
  std::filesystem::path script;
  std::optional<std::uint64_t> seed;
  std::filesystem::path save_dir;  // empty: a fresh temporary folder, removed at exit
};

// Returns the exit status: 0 when every expect held, 1 when one failed, 2 for a script error.
int run_script(const Options& options);

}  // namespace console
