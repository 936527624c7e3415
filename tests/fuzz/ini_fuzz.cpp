// Feeds arbitrary bytes to the INI reader as a file on disk. Beyond not
// crashing, every value the reader finds must read back the same after the
// store has written the file out and parsed it again, and a number must be
// finite or the default.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch_folder() {
  // tmpfs where there is one: the store flushes every write to the disk.
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string templ = (base / "rockbore-ini-fuzz-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) std::abort();
  return templ;
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Names the input may hold: the text before each "=" and inside each "[...]".
void candidates(std::string_view bytes, std::vector<std::string>& sections,
                std::vector<std::string>& keys) {
  sections = {"", "Player1", "Blocks"};
  keys = {"player_health", "75,225"};
  while (!bytes.empty() && sections.size() < 24 && keys.size() < 48) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = trim(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections.emplace_back(trim(line.substr(1, line.size() - 2)));
    } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
      keys.emplace_back(trim(line.substr(0, eq)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = scratch_folder();
  static engine::IniStore store(folder);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(folder / "f.ini", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  store.forget();

  std::vector<std::string> sections, keys;
  candidates(bytes, sections, keys);
  std::vector<std::string> before;
  {
    const engine::IniFile f = store.open("f.ini");
    for (const auto& s : sections) {
      for (const auto& k : keys) {
        before.push_back(f.read_text(s, k, "\x01missing"));
        const double n = f.read_real(s, k, 0.5);
        if (!std::isfinite(n)) __builtin_trap();
      }
    }
  }
  {
    engine::IniFile f = store.open("f.ini");
    f.write_text("fuzz written", "k", "v");
    if (!f.close()) __builtin_trap();
  }
  store.forget();
  const engine::IniFile f = store.open("f.ini");
  std::size_t i = 0;
  for (const auto& s : sections) {
    for (const auto& k : keys) {
      if (!(s == "fuzz written" && k == "k") && f.read_text(s, k, "\x01missing") != before[i]) {
        __builtin_trap();
      }
      ++i;
    }
  }
  if (f.read_text("fuzz written", "k", "") != "v") __builtin_trap();
  return 0;
}
