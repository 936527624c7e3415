// The hash of the whole game: the state record, then the world (scene, view,
// input, key layer, random numbers, entities). Replays store it, and the
// scenario console reads it as `state_hash`.
#pragma once

#include <cstdint>
#include <string>

#include "engine/state_hash.h"
#include "engine/world.h"

namespace core {

// Adds the state record (each field a group of its own) and then the world.
void hash_game(engine::World& w, engine::StateHasher& h);
// The whole hash at once.
[[nodiscard]] std::uint64_t state_hash(engine::World& w);
// How the hash is shown: "#" and 16 hex digits, so that it never reads as a number.
[[nodiscard]] std::string hash_text(std::uint64_t hash);

}  // namespace core
