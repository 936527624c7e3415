// Numbers as the game writes them on screen: the HUD and the shop screens
// both show whole numbers this way.
#pragma once

#include <cstdint>
#include <string>

#include "engine/bits.h"

namespace core {

// A number as the HUD and the shop screens write it: rounded to a whole
// number, no decimals, no separators.
[[nodiscard]] std::string whole_number(double value);

// The text of a number that a screen shows every frame, made again only when
// the number changes. Formatting a number costs a browser more than drawing
// it, and the HUD's numbers rarely change from one frame to the next. The
// number is told apart by its bits, so that -0 and 0 (or two NaNs) never
// share a text that might differ. `make` must give a text from the number
// alone, the same each time.
class NumberTextCache {
 public:
  template <class Make>
  [[nodiscard]] const std::string& text(double value, Make&& make) {
    const std::uint64_t bits = engine::bits_of(value);
    if (!made_ || bits != bits_) {
      text_ = make(value);
      bits_ = bits;
      made_ = true;
    }
    return text_;
  }

 private:
  bool made_ = false;
  std::uint64_t bits_ = 0;
  std::string text_;
};

}  // namespace core
