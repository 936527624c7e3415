// Numbers as text, the same on every build: the save file and the scenario
// console write and read doubles through these two functions. They do not lean
// on std::to_chars / std::from_chars for double, which some standard libraries
// (the one the web build uses among them) do not provide; the output is the
// one std::to_chars gives, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as exactly the same number, in fixed or
// scientific notation, whichever is shorter (fixed on a tie): "0.1", "100",
// "1e+05", "1e-07", "-0", "1.7976931348623157e+308". Infinities and NaN give
// "inf", "-inf" and "nan".
[[nodiscard]] std::string format_real(double value);

// The whole text as one finite decimal number: an optional "-", digits with an
// optional point (".5" and "5." too), an optional exponent ("e-3", "E+07").
// Nothing else is taken: no spaces, no "+" in front, no hexadecimal, no
// "inf" or "nan", and no value too large for a double or so small that it
// would read as 0.
[[nodiscard]] std::optional<double> parse_real(std::string_view text);

}  // namespace engine
