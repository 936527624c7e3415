// A hash of everything that decides a later frame, in a stable order: two runs
// that hash alike are in the same state, on any build and any platform (plain
// 64-bit arithmetic over the values' bit patterns; no addresses, no padding).
// The values fall into named groups (a field of the game's record, the view,
// the entities of one kind, ...), each with a short hash of its own, so that
// two states that differ can say where.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kind.h"

namespace engine {

class World;

class StateHasher {
 public:
  // Starts the next group; what is added from here goes into it. Returns its index.
  std::size_t group(std::string_view name);
  // Goes back to a group started earlier (entities of one kind come in creation order).
  void select(std::size_t index) { current_ = index; }

  void add(std::uint64_t v);
  void add(std::int64_t v) { add(static_cast<std::uint64_t>(v)); }
  void add(int v) { add(static_cast<std::int64_t>(v)); }
  void add(bool v) { add(std::uint64_t{v ? 1u : 0u}); }
  void add(double v);  // its bit pattern: -0 and 0 differ, as they can in a later frame
  void add(std::string_view text);

  // The hash of everything added, in the order added.
  [[nodiscard]] std::uint64_t total() const;
  // Each group's own short hash, by index.
  [[nodiscard]] std::vector<std::uint16_t> groups() const;
  [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

 private:
  std::uint64_t total_ = 0x6a09e667f3bcc908ULL;
  std::uint64_t count_ = 0;
  std::vector<std::uint64_t> group_hash_;
  std::vector<std::string> names_;
  std::size_t current_ = 0;
};

// Adds the world's state: the scene and the frame count, the view and the
// overlay, the input as the rules see it and the on-screen key regions, the
// key layer's pointer and focus, the random generator, and every entity of
// the scene (active or frozen) in creation order, grouped by kind.
void hash_world(World& w, StateHasher& h);

}  // namespace engine
