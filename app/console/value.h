// What a name in a script evaluates to: nothing, a number or a text. Texts
// that read as numbers ("150.000000" from the save file) compare as numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace console {

class Value {
 public:
  Value() = default;                                // none
  Value(double number) : v_(number) {}              // NOLINT: a number is a value
  Value(std::string text) : v_(std::move(text)) {}  // NOLINT: so is a text
  static Value none() { return {}; }
  static Value boolean(bool b) { return Value(b ? 1.0 : 0.0); }

  [[nodiscard]] bool is_none() const { return std::holds_alternative<std::monostate>(v_); }
  [[nodiscard]] bool is_text() const { return std::holds_alternative<std::string>(v_); }
  // The number, also for a text that reads as one; empty for none and other texts.
  [[nodiscard]] std::optional<double> number() const;
  // The text as stored, or the number written out (see format).
  [[nodiscard]] std::string text() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, double, std::string> v_;
};

// Counts and seeds are whole numbers from 0 up to here: every whole number
// up to 2^53 is held exactly by a double.
inline constexpr double kLargestWhole = 9007199254740992.0;

// A whole text as one finite decimal number ("-12.5", "1e-3", " 7 "); empty otherwise.
[[nodiscard]] std::optional<double> read_number(std::string_view text);
// The shortest text that reads back as the same number ("99.85", "150", "-0.5").
[[nodiscard]] std::string format_number(double value);
// How print and failed expects show a value: numbers shortest, texts as they
// are (an empty text as ""), none as `none`.
[[nodiscard]] std::string show(const Value& value);

// How error messages show a text: in single quotes.
[[nodiscard]] std::string quote(std::string_view text);

enum class CompareOp { eq, ne, lt, le, gt, ge };
inline constexpr double kCompareTolerance = 1e-6;

[[nodiscard]] std::string_view name_of(CompareOp op);
[[nodiscard]] std::optional<CompareOp> compare_op_named(std::string_view text);
// Numbers (and texts that read as numbers) compare within kCompareTolerance;
// other texts compare exactly, ordered byte by byte. None (or the text "none")
// equals only none and is neither less nor greater than anything else.
[[nodiscard]] bool compare(const Value& a, CompareOp op, const Value& b);

}  // namespace console
