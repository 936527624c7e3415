#include "app/console/ini_text.h"

#include <iostream>

#include "engine/storage.h"

namespace console {

std::optional<std::string> ini_value(std::string_view text, std::string_view section,
                                     std::string_view key) {
  return engine::ini_lookup(text, section, key);
}

std::optional<std::string> ini_file_value(const std::filesystem::path& file,
                                          std::string_view section, std::string_view key) {
  // Read as the store reads: a folder, FIFO, link or huge file in the save's
  // place is said so on stderr and has no keys, as it has none for the game.
  const engine::FileRead read = engine::read_file(engine::system_disk(), file);
  if (read.outcome == engine::FileRead::Outcome::unusable) {
    std::cerr << file.string() << ' ' << read.why << "; not read\n";
  }
  if (read.outcome != engine::FileRead::Outcome::whole) return std::nullopt;
  return ini_value(read.bytes, section, key);
}

}  // namespace console
