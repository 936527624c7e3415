#include "app/console/ini_text.h"

#include <fstream>
#include <iterator>

#include "engine/storage.h"

namespace console {

std::optional<std::string> ini_value(std::string_view text, std::string_view section,
                                     std::string_view key) {
  return engine::ini_lookup(text, section, key);
}

std::optional<std::string> ini_file_value(const std::filesystem::path& file,
                                          std::string_view section, std::string_view key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ini_value(text, section, key);
}

}  // namespace console
