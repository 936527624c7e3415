// Reading one key of an INI file straight from the disk, for `ini(SECTION,KEY)`:
// the console must see what the game really wrote, and opening the file
// through the game's store would create it when missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// The value of the key in the section of an INI text, read by the game's own
// parser (engine::ini_lookup), so the console sees exactly what the game reads.
[[nodiscard]] std::optional<std::string> ini_value(std::string_view text, std::string_view section,
                                                   std::string_view key);

// The same, read from a file now; empty when the key is missing, or the file
// is missing or not a regular file the game would read.
[[nodiscard]] std::optional<std::string> ini_file_value(const std::filesystem::path& file,
                                                        std::string_view section,
                                                        std::string_view key);

}  // namespace console
