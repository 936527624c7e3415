// Numbers as the game writes them on screen: the HUD and the shop screens
// both show whole numbers this way.
#pragma once

#include <string>

namespace core {

// A number as the HUD and the shop screens write it: rounded to a whole
// number, no decimals, no separators.
[[nodiscard]] std::string whole_number(double value);

}  // namespace core
