// The parsed sections and keys of one INI file, shared by the files opened
// on it and by the store that reads and writes it. Private to the storage
// sources: ini_text.cpp holds the format, storage.cpp the store.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/storage.h"

namespace engine {

// One file's sections and keys in the order they were first seen, with an
// index for look-ups. The format is strict and small on purpose:
//   - a line is a "[section]", a "key=value", a comment (";" or "#" first) or
//     blank; anything else is skipped, so binary junk only costs its lines;
//   - a line ends at an LF, a CR LF or a CR alone; names and values are
//     trimmed of spaces and tabs; a UTF-8 byte-order mark at the start is
//     skipped;
//   - a line that holds a control byte (NUL, ESC, ...; a tab is none) is junk
//     and is skipped;
//   - a key is split at its first "=", so values may hold "=" and ";";
//   - a key given twice in a section takes the later value (a line appended
//     by hand wins); a section given twice is one section;
//   - names are case-sensitive; lines have no length limit.
// What set() stores always reads back the same after serialize() and parse().
class IniData {
 public:
  // Look-ups by string_view without building a std::string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    NameIndex index;

    void put(std::string_view key, std::string_view value);
  };

  // The file (or its ".bak") could be read when parsed, or was written since.
  bool readable = false;
  // Something stood at the file's name or its ".bak" when parsed, readable or
  // not: a close without writes must not make a file over it.
  bool occupied = false;
  // The file itself (not its ".bak") was read whole, or was written since.
  bool main_whole = false;
  // The text parsed held bytes no INI text holds (its lines with them were skipped).
  bool junk = false;
  // Set while what is held here could not be written; opens read it meanwhile.
  std::optional<WriteFailure> unsaved;

  // Whether an open finds something to read: what the disk held, or what a
  // failed write left here.
  [[nodiscard]] bool has_content() const { return readable || unsaved.has_value(); }

  static IniData parse(std::string_view bytes);
  [[nodiscard]] std::string serialize() const;
  [[nodiscard]] const std::string* find(std::string_view section, std::string_view key) const;

  // Stores a value as the file will give it back: trimmed, on one line. A
  // section or key that could not be read back as itself is refused.
  bool set(std::string_view section_name, std::string_view key, std::string_view value);

  [[nodiscard]] const std::vector<Section>& sections() const { return sections_; }
  // How many sections and keys it holds.
  [[nodiscard]] std::size_t names() const;

 private:
  Section& section(std::string_view name);
  static void write_entries(std::string& out, const Section& s);

  std::vector<Section> sections_;
  NameIndex index_;
};

// Whether a text holds a byte that no INI text the game or an editor writes
// holds: a control byte other than tab, LF and CR.
[[nodiscard]] bool holds_foreign_bytes(std::string_view text);

}  // namespace engine
