// Reading a file the console is handed (a script, a file to copy over the
// save) without trusting what it is: only a regular file of a sane size is
// read, a link to one is followed, and a FIFO or a device is never waited on
// or read without end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace console {

// Far beyond any script or save, and small enough to hold in memory at once.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{4} << 20;

// The file's bytes; or none, with `why` saying what it is instead ("is a
// FIFO, not a regular file", "is larger than 4 MiB", "cannot be read: ...").
[[nodiscard]] std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                                           std::string& why);

}  // namespace console
