/*
 * Converts script values between numbers and text and decides whether a comparison of two values
 * holds. Value's number() and text() go through read_number and format_number, which leave the
 * digits to the engine's routines. compare settles none first, then tries both sides as numbers
 * and falls back to text; where the two sides can be ordered, it passes -1, 0 or 1 to holds.
 */
#include "app/console/value.h"

#include <cmath>

#include "engine/number_text.h"

namespace console {

std::optional<double> read_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Blanks are removed first so that the plus in " +7" is found here; a lone "+" or a text of
  // blanks ends up empty and gives no number.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  return engine::parse_real(text);
}

std::string format_number(double value) {
  // Negative zero compares equal to 0, so this assignment replaces it with positive zero.
  if (value == 0) value = 0;  // no "-0"
  return engine::format_real(value);
}

std::optional<double> Value::number() const {
  if (const auto* d = std::get_if<double>(&v_)) return *d;
  if (const auto* s = std::get_if<std::string>(&v_)) return read_number(*s);
  return std::nullopt;
}

std::string Value::text() const {
  if (const auto* d = std::get_if<double>(&v_)) return format_number(*d);
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  return "none";
}

std::string show(const Value& value) {
  if (value.is_text() && value.text().empty()) return "\"\"";
  return value.text();
}

namespace {

constexpr struct {
  CompareOp op;
  std::string_view name;
} kCompareOps[] = {
    {CompareOp::eq, "=="}, {CompareOp::ne, "!="}, {CompareOp::lt, "<"},
    {CompareOp::le, "<="}, {CompareOp::gt, ">"},  {CompareOp::ge, ">="},
};

// Whether the relation holds for an order of -1 (a < b), 0 (a == b) or 1 (a > b).
bool holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::eq:
      return order == 0;
    case CompareOp::ne:
      return order != 0;
    case CompareOp::lt:
      return order < 0;
    case CompareOp::le:
      return order <= 0;
    case CompareOp::gt:
      return order > 0;
    case CompareOp::ge:
      return order >= 0;
  }
  return false;
}

}  // namespace

std::string_view name_of(CompareOp op) {
  for (const auto& e : kCompareOps) {
    if (e.op == op) return e.name;
  }
  return "?";
}

std::optional<CompareOp> compare_op_named(std::string_view text) {
  for (const auto& e : kCompareOps) {
    if (e.name == text) return e.op;
  }
  return std::nullopt;
}

bool compare(const Value& a, CompareOp op, const Value& b) {
  // The save file writes an empty cell as the text "none".
  const auto none = [](const Value& v) {
    return v.is_none() || (v.is_text() && v.text() == "none");
  };
  if (none(a) && none(b)) return holds(op, 0);
  // One side is none and the other is not, so only != is true: for none against 5, both < and >=
  // are false.
  if (none(a) || none(b)) return op == CompareOp::ne;
  const auto x = a.number();
  const auto y = b.number();
  if (x && y) {
    // 99.8500004 and 99.85 differ by 4e-7, so their order is 0: ==, <= and >= hold while < and >
    // do not.
    const int order = std::fabs(*x - *y) <= kCompareTolerance ? 0 : *x < *y ? -1 : 1;
    return holds(op, order);
  }
  if (x || y) return op == CompareOp::ne;  // a number never equals a text of words
  const int c = a.text().compare(b.text());
  return holds(op, c < 0 ? -1 : c > 0 ? 1 : 0);
}

std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  out += s;
  out += '\'';
  return out;
}

}  // namespace console
