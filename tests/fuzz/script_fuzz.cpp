// Feeds arbitrary text to the scenario script parser with the game's own
// vocabulary: whatever the bytes, parsing ends with commands or diagnostics.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/console/machine.h"
#include "app/console/parser.h"
#include "assets/catalog.h"
#include "core/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const console::Vocabulary vocabulary =
      console::vocabulary_of(core::kinds(), assets::catalog(), core::scenes());
  const console::Script script = console::parse_script(
      std::string_view(reinterpret_cast<const char*>(data), size), vocabulary);
  // A line is either a command or a diagnostic, never both.
  for (const console::Command& c : script.commands) {
    for (const console::Diagnostic& d : script.errors) {
      if (c.line == d.line) __builtin_trap();
    }
  }
  return 0;
}
