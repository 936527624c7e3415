/*
 * Resolves catalog names to table positions by one shared linear search.
 */
#include "engine/catalog.h"

namespace engine {

namespace {

// Names must match exactly; with duplicates the first entry wins, and an empty table gives -1.
template <class Entry>
int index_of(std::span<const Entry> entries, std::string_view name) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int Catalog::sprite(std::string_view name) const { return index_of(sprites, name); }
int Catalog::font(std::string_view name) const { return index_of(fonts, name); }
int Catalog::sound(std::string_view name) const { return index_of(sounds, name); }

}  // namespace engine
