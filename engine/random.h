// The game's random numbers: cheap to reseed (a fresh world reseeds millions
// of times), deterministic for a given seed.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x9e3779b97f4a7c15ULL) { seed_with(seed); }

  void seed_with(std::uint64_t seed);
  // Reseeds from a fresh seed: every call gives a new, independent stream.
  // The fresh seeds themselves follow from the seed the generator was given,
  // so a run started with a fixed seed stays deterministic.
  void reseed();
  // A uniform real in [0, n).
  [[nodiscard]] double real(double n);
  // A uniform whole number from a to b, both included.
  [[nodiscard]] std::int64_t range(std::int64_t a, std::int64_t b);
  // The generator's whole state: its two words and the source of its next seeds.
  [[nodiscard]] std::array<std::uint64_t, 3> state() const {
    return {state_[0], state_[1], seed_source_};
  }

 private:
  [[nodiscard]] std::uint64_t next();
  std::uint64_t state_[2]{};
  std::uint64_t seed_source_ = 0;
};

}  // namespace engine
