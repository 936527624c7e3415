/*
 * Turns the text of a scenario script into a list of commands and a list of diagnostics, both with
 * line numbers. Text goes from parse_script() into a Parser, which cuts it into lines, tokenizes
 * them and finds a handler in the command table by the first word. Handlers build typed commands
 * out of kinds, points, operands and names, with a Cursor walking the characters inside a name. A
 * fault is thrown where it is found and caught per line, so one bad line does not hide the next.
 * The names stored by let carry over between lines, so the order of lines matters.
 */
#include "app/console/parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "app/console/entity_fields.h"
#include "core/game_state.h"
#include "core/kinds.h"
#include "frontend/feedback.h"

namespace console {

// ---------------------------------------------------------------- tokens

TokenizeResult tokenize(std::string_view line) {
  // The outer loop skips blanks and starts a token; the inner one gathers characters up to a blank
  // or # outside quotes. The input ab"c d"e gives one token with the text abc de. An unterminated
  // quote returns early with the tokens before it still in the result, so callers have to look at
  // error first.
  TokenizeResult result;
  std::size_t i = 0;
  // A carriage return counts as blank, so a file with CRLF line ends does not leave a stray
  // character on the last token of a line.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    // The inner loop also stops at a # glued to a token: frame 5#x keeps the tokens frame and 5
    // and drops the rest.
    if (line[i] == '#') break;
    Token token;
    bool only_quote = true;  // the token so far is one quoted text
    int quotes = 0;
    while (i < line.size() && !blank(line[i]) && line[i] != '#') {
      if (line[i] != '"') {
        only_quote = false;
        token.raw += line[i];
        token.text += line[i];
        ++i;
        continue;
      }
      // A second quoted part clears the flag too: "a""b" is one token with the text ab, but not a
      // single quoted text.
      if (quotes++ > 0) only_quote = false;
      token.raw += line[i++];
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i];
        // Escapes are taken in pairs before the test for a closing quote, so \" cannot end the
        // text. A backslash before some other character stays as written. Cursor::argument()
        // decodes the raw form again by the same rule, so the two have to change together.
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          token.raw += c;
          token.raw += line[i + 1];
          token.text += line[i + 1];
          i += 2;
          continue;
        }
        token.raw += c;
        ++i;
        if (c == '"') {
          closed = true;
          break;
        }
        token.text += c;
      }
      if (!closed) {
        result.error = "unterminated text: " + token.raw;
        return result;
      }
    }
    // An empty pair of quotes still makes a token, quoted and with empty text. operand() relies on
    // the flag to keep a quoted 5 a text while a bare 5 is a number.
    token.quoted = only_quote && quotes == 1;
    result.tokens.push_back(std::move(token));
  }
  return result;
}

namespace {

// A fault in the line being parsed; caught per line and reported with its number.
struct Fault {
  std::string message;
};

// Being noreturn, it lets functions with a result end in a call to fail(), and lets callers use an
// optional right after testing it. The exception unwinds to Parser::run(), which drops the
// half-built command.
[[noreturn]] void fail(std::string message) { throw Fault{std::move(message)}; }

// ---------------------------------------------------------------- key codes

// Names for the key codes the game tests, so that scripts may write `key tap
// left` as well as `key tap 37`; single letters stand for their own key.
constexpr struct {
  std::string_view name;
  int code;
} kKeyNames[] = {
    {"any", engine::key::any},
    {"escape", engine::key::escape},
    {"space", engine::key::space},
    {"left", engine::key::left},
    {"up", engine::key::up},
    {"right", engine::key::right},
    {"down", engine::key::down},
    {"insert", engine::key::insert},
    {"numpad1", engine::key::numpad1},
    {"numpad2", engine::key::numpad1 + 1},
    {"numpad3", engine::key::numpad1 + 2},
    {"numpad4", engine::key::numpad1 + 3},
    {"numpad5", engine::key::numpad1 + 4},
    {"add", engine::key::add},
    {"subtract", engine::key::subtract},
    {"rshift", engine::key::rshift},
};

// Numbers come first, so a lone digit is a key code: 5 means code 5, not the key marked 5. A
// number that is negative, fractional or too large gives nothing at once, without trying the
// names.
std::optional<int> key_code(std::string_view text) {
  if (const auto n = read_number(text)) {
    if (*n != std::floor(*n) || *n < 0 || *n >= engine::Input::kCodes) return std::nullopt;
    return static_cast<int>(*n);
  }
  // Upper and lower case name the same key. The casts to unsigned char are needed because the
  // cctype functions are undefined for negative values.
  if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]))) {
    return engine::key::letter(
        static_cast<char>(std::tolower(static_cast<unsigned char>(text[0]))));
  }
  for (const auto& k : kKeyNames) {
    if (k.name == text) return k.code;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- names

// The shop tables by name, with their row counts.
constexpr struct {
  std::string_view name;
  name::ShopCell::Table table;
  int rows;
} kShopTables[] = {
    {"player_shop_robot", name::ShopCell::Table::robot,
     static_cast<int>(std::tuple_size_v<decltype(core::GameState::player_shop_robot)>)},
    {"player_shop_mining", name::ShopCell::Table::mining,
     static_cast<int>(std::tuple_size_v<decltype(core::GameState::player_shop_mining)>)},
    {"player_shop_special", name::ShopCell::Table::special,
     static_cast<int>(std::tuple_size_v<decltype(core::GameState::player_shop_special)>)},
};
// Rows differ from table to table but the column count is shared. value_fault() treats column 0 as
// the name column and wants numbers in the others.
constexpr int kShopColumns = 3;

// Names that stand alone, without arguments or fields.
const struct {
  std::string_view name;
  NameRef ref;
} kPlainNames[] = {
    {"newDestroyedType", name::DestroyedType{}},
    {"newSpecialUsed", name::SpecialUsed{}},
    {"scene", name::Scene{}},
    {"master_volume", name::MasterVolume{}},
    {"save_exists", name::FileExists{.achievements = false}},
    {"ach_exists", name::FileExists{.achievements = true}},
    {"frames", name::Frames{}},
    {"focus", name::Focus{.shown = false}},
    {"focus_shown", name::Focus{.shown = true}},
    {"state_hash", name::StateHash{}},
};

// Names followed by an argument list or a field.
constexpr std::string_view kCompoundHeads[] = {"robot",  "view",   "at",     "first",
                                               "count",  "frozen", "sound",  "drawn",
                                               "sprite", "ini",    "effect", "effect_text"};

constexpr struct {
  std::string_view name;
  name::View::Edge edge;
} kViewEdges[] = {
    {"left", name::View::Edge::left},
    {"top", name::View::Edge::top},
    {"width", name::View::Edge::width},
    {"height", name::View::Edge::height},
};

constexpr struct {
  std::string_view name;
  name::Sound::Aspect aspect;
} kSoundAspects[] = {
    {"playing", name::Sound::Aspect::playing},
    {"volume", name::Sound::Aspect::volume},
    {"starts", name::Sound::Aspect::starts},
};

constexpr struct {
  std::string_view name;
  name::Drawn::Aspect aspect;
} kDrawnAspects[] = {
    {"x", name::Drawn::Aspect::x},
    {"y", name::Drawn::Aspect::y},
    {"vx", name::Drawn::Aspect::vx},
    {"vy", name::Drawn::Aspect::vy},
};

// Linear search of a table whose rows have a member called name. It returns a copy of the first
// matching row, so the result does not depend on the table's lifetime.
template <class Table>
auto lookup(const Table& table, std::string_view name)
    -> std::optional<std::remove_cvref_t<decltype(table[0])>> {
  for (const auto& row : table) {
    if (row.name == name) return row;
  }
  return std::nullopt;
}

bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Walks the characters of one name token.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  [[nodiscard]] bool done() const { return pos_ >= s_.size(); }
  // Gives '\0' at the end instead of reading past it, so callers can compare the next character
  // without testing done() first.
  [[nodiscard]] char peek() const { return done() ? '\0' : s_[pos_]; }
  bool eat(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  void expect(char c, std::string_view what) {
    if (!eat(c))
      fail("expected '" + std::string(1, c) + "' " + std::string(what) + " in " + quote(s_));
  }
  // May return an empty string without moving; the caller has to reject that, usually by failing
  // to find the empty name.
  std::string ident() {
    const std::size_t start = pos_;
    while (!done() && is_ident_char(s_[pos_])) ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }
  // An argument up to the next ',' or ')': a quoted text or a bare run of characters.
  std::string argument() {
    // Works on the raw token because the quotes are still needed here: they let a text hold commas
    // and parentheses, as in drawn("a, b)"), which would otherwise end the argument.
    std::string out;
    if (eat('"')) {
      while (!done() && peek() != '"') {
        if (peek() == '\\' && pos_ + 1 < s_.size() &&
            (s_[pos_ + 1] == '"' || s_[pos_ + 1] == '\\')) {
          // Steps over the backslash so that the escaped character is appended below without being
          // tested as a closing quote.
          ++pos_;
        }
        out += s_[pos_++];
      }
      expect('"', "to close the text");
      return out;
    }
    while (!done() && peek() != ',' && peek() != ')') out += s_[pos_++];
    return out;
  }
  [[nodiscard]] std::string_view rest() const { return s_.substr(pos_); }
  [[nodiscard]] std::string_view whole() const { return s_; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

class Parser {
 public:
  Parser(const Vocabulary& vocabulary, const ParseOptions& options)
      : vocabulary_(vocabulary), options_(options) {}

  Script run(std::string_view text) {
    Script script;
    int line_number = 0;
    // The second condition makes an empty script go through the loop once, as a single blank line.
    // After a final newline the text is empty and the loop ends, so no extra line is counted.
    while (!text.empty() || line_number == 0) {
      ++line_number;
      const std::size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      // At the last line there is no newline to skip; npos + 1 would wrap to 0 and leave the text
      // unshortened.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      TokenizeResult tokens = tokenize(line);
      if (!tokens.error.empty()) {
        script.errors.push_back({line_number, tokens.error});
      } else if (!tokens.tokens.empty()) {
        // push_back is reached after command() has returned, so a line that faults adds a
        // diagnostic and no command. Blank and comment lines yield no tokens and add neither.
        try {
          script.commands.push_back({line_number, command(tokens.tokens)});
        } catch (const Fault& f) {
          script.errors.push_back({line_number, f.message});
        }
      }
      if (end == std::string_view::npos) break;
    }
    return script;
  }

 private:
  using Tokens = std::vector<Token>;

  // ---- commands

  CommandBody command(const Tokens& t) {
    // t holds at least one token, since run() skips lines without any. The raw form is compared,
    // so a command word in quotes is not recognised.
    const std::string& word = t[0].raw;
    for (const auto& c : kCommands) {
      if (c.name != word) continue;
      // Two-word commands ("key down", "ini write") are listed by their first word.
      if (static_cast<int>(t.size()) < c.min_tokens || static_cast<int>(t.size()) > c.max_tokens) {
        fail("usage: " + std::string(c.usage));
      }
      // The count was checked above, which is what lets handlers index t up to their minimum
      // without testing its size.
      return (this->*c.parse)(t);
    }
    fail("unknown command " + quote(word));
  }

  CommandBody seed(const Tokens& t) {
    Operand n = operand(t[1]);
    // Just a literal can be checked here; a stored value or a game name has no value yet while
    // parsing and passes through.
    if (const auto* v = std::get_if<Value>(&n.source)) whole_number(*v, "a seed");
    return cmd::Seed{std::move(n)};
  }
  CommandBody scene(const Tokens& t) {
    if (std::find(vocabulary_.scenes.begin(), vocabulary_.scenes.end(), t[1].text) ==
        vocabulary_.scenes.end()) {
      fail("unknown scene " + quote(t[1].text));
    }
    return cmd::Scene{t[1].text};
  }
  CommandBody frame(const Tokens& t) {
    // A bare frame command means one frame, built as if 1 had been written.
    if (t.size() == 1) return cmd::Frame{Operand{Value(1.0), "1"}};
    Operand n = operand(t[1]);
    if (const auto* v = std::get_if<Value>(&n.source)) whole_number(*v, "a frame count");
    return cmd::Frame{std::move(n)};
  }
  CommandBody key(const Tokens& t) {
    static constexpr struct {
      std::string_view name;
      cmd::Key::Action action;
    } kActions[] = {{"down", cmd::Key::Action::down},
                    {"up", cmd::Key::Action::up},
                    {"tap", cmd::Key::Action::tap}};
    const auto action = lookup(kActions, t[1].raw);
    if (!action || t.size() != 3) fail("usage: key down|up|tap CODE");
    const auto code = key_code(t[2].raw);
    if (!code) fail("unknown key code " + quote(t[2].raw) + " (0 to 255, or a key name)");
    return cmd::Key{action->action, *code};
  }
  CommandBody pointer(const Tokens& t) {
    if (t[1].raw == "up" && t.size() == 2) return cmd::Pointer{cmd::Pointer::Action::up, {}};
    const auto action = t[1].raw == "down"   ? cmd::Pointer::Action::down
                        : t[1].raw == "move" ? cmd::Pointer::Action::move
                                             : cmd::Pointer::Action::up;
    // Here up stands for two cases, up with extra tokens and an unknown word. Both get the usage
    // message, since a correct up has already returned.
    if (action == cmd::Pointer::Action::up) fail("usage: pointer down X Y | move X Y | up");
    std::size_t i = 2;
    Point p = point(t, i);
    // point() takes one token or two, so the count alone cannot show a surplus: pointer down @KIND
    // 5 has four tokens but stops at i = 3.
    if (i != t.size()) fail("usage: pointer down X Y | move X Y | up");
    return cmd::Pointer{action, std::move(p)};
  }
  CommandBody touch(const Tokens& t) {
    if (t[1].raw == "up" && t.size() == 2) return cmd::Touch{cmd::Touch::Action::up, {}};
    const auto action = t[1].raw == "down"   ? cmd::Touch::Action::down
                        : t[1].raw == "move" ? cmd::Touch::Action::move
                                             : cmd::Touch::Action::up;
    if (action == cmd::Touch::Action::up || t.size() != 4) {
      fail("usage: touch down OX OY | move OX OY | up");
    }
    // Both coordinates go straight to coord(), so a touch accepts numbers and stored values but no
    // @KIND.
    return cmd::Touch{action, std::pair{coord(t[2].raw), coord(t[3].raw)}};
  }
  CommandBody set(const Tokens& t) {
    Name target = name(t[1]);
    Operand value = operand(t[2]);
    // Comes before the value check because value_fault() asks for a number by default and does not
    // itself reject names that are read-only.
    check_settable(target);
    if (const auto* v = std::get_if<Value>(&value.source)) check_assignable(target, *v);
    return cmd::Set{std::move(target), std::move(value)};
  }
  CommandBody place(const Tokens& t) {
    const engine::KindId k = kind(t[1].raw);
    std::size_t i = 2;
    Point p = point(t, i);
    if (i != t.size()) fail("usage: place KIND X Y");
    return cmd::Place{k, std::move(p)};
  }
  CommandBody remove(const Tokens& t) {
    std::size_t i = 1;
    Point p = point(t, i);
    if (i != t.size()) fail("usage: remove X Y");
    return cmd::Remove{std::move(p)};
  }
  CommandBody removeall(const Tokens& t) { return cmd::RemoveAll{kind(t[1].raw)}; }
  CommandBody change(const Tokens& t) {
    // The point comes first and has a variable length, so i tracks the position. In change 16 24
    // dirt events the kind is t[3] and events t[4]; with @KIND as the point they are t[2] and
    // t[3]. The input change 16 24 passes the minimum of three tokens but leaves no kind, hence
    // the test after point().
    std::size_t i = 1;
    Point p = point(t, i);
    if (i >= t.size()) fail("usage: change X Y KIND [events]");
    const engine::KindId k = kind(t[i++].raw);
    bool events = false;
    if (i < t.size()) {
      if (t[i].raw != "events") fail("usage: change X Y KIND [events]");
      events = true;
      ++i;
    }
    if (i != t.size()) fail("usage: change X Y KIND [events]");
    return cmd::Change{std::move(p), k, events};
  }
  CommandBody let(const Tokens& t) {
    const std::string& var = t[1].raw;
    if (var.empty() || !std::all_of(var.begin(), var.end(), is_ident_char) ||
        std::isdigit(static_cast<unsigned char>(var[0]))) {
      fail("a stored value needs a plain name (letters, digits, _), not " + quote(var));
    }
    // Four tokens would be an operator without its right-hand value, a count that the table's
    // range of 3 to 5 lets through.
    if (t.size() == 4) fail("usage: let NAME VALUE [+|-|*|/ VALUE]");
    // The operands are resolved before the name is stored, so let n $n + 1 needs an earlier let of
    // n. A let that faults stores nothing, and later uses of its name are then reported as well,
    // unless an earlier let stored it.
    cmd::Let let{.name = var, .a = operand(t[2]), .b = {}};
    if (t.size() == 5) {
      static constexpr struct {
        std::string_view name;
        cmd::Let::Op op;
      } kOps[] = {{"+", cmd::Let::Op::plus},
                  {"-", cmd::Let::Op::minus},
                  {"*", cmd::Let::Op::times},
                  {"/", cmd::Let::Op::divide}};
      const auto op = lookup(kOps, t[3].raw);
      if (!op) fail("unknown operator " + quote(t[3].raw) + " (one of + - * /)");
      let.b = std::pair{op->op, operand(t[4])};
      // Arithmetic needs numbers, so literal texts are refused on both sides. Without an operator
      // the single value may be a text.
      for (const Operand* o : {&let.a, &let.b->second}) {
        const auto* v = std::get_if<Value>(&o->source);
        if (v != nullptr && !v->number()) fail(quote(o->text) + " is not a number");
      }
      const auto* divisor = std::get_if<Value>(&let.b->second.source);
      // Catches a literal zero; a divisor that is a stored value or a name is not known until the
      // script runs.
      if (op->op == cmd::Let::Op::divide && divisor != nullptr && divisor->number() == 0.0) {
        fail("division by zero");
      }
    }
    vars_.insert(var);  // from the next line on
    return let;
  }
  CommandBody ini(const Tokens& t) {
    const std::string& what = t[1].raw;
    if (what == "write" && t.size() == 5) {
      return cmd::IniWrite{t[2].text, t[3].text, operand(t[4])};
    }
    if (what == "delete" && t.size() == 2) return cmd::IniDelete{};
    if (what == "copy" && t.size() == 3) {
      std::filesystem::path path = t[2].text;
      if (path.is_relative()) path = options_.base_dir / path;
      // The error_code overload reports failure through ec instead of throwing. A filesystem_error
      // would slip past run(), which catches Fault alone.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) fail("no such file " + quote(path.string()));
      // The path is kept as written, not joined with base_dir, so running the command has to
      // resolve it against the same folder to reach the file checked here.
      return cmd::IniCopy{t[2].text};
    }
    fail("usage: ini write SECTION KEY VALUE | ini delete | ini copy PATH");
  }
  CommandBody expect(const Tokens& t) {
    Name n = name(t[1]);
    const auto op = compare_op_named(t[2].raw);
    if (!op) fail("unknown comparison " + quote(t[2].raw) + " (one of == != < <= > >=)");
    return cmd::Expect{std::move(n), *op, operand(t[3])};
  }
  CommandBody print(const Tokens& t) { return cmd::Print{name(t[1])}; }

  // One row of the command table. The bounds are a first filter, and handlers with several forms
  // check the exact count themselves.
  struct CommandDef {
    std::string_view name;
    int min_tokens;  // the command word included
    int max_tokens;
    std::string_view usage;
    CommandBody (Parser::*parse)(const Tokens&);
  };
  // Commands taking a point have a minimum one lower than their X Y form needs, because @KIND is a
  // single token: place has 3 to 4. Raising a maximum or lowering a minimum means checking the
  // handler's indexing and usage tests too.
  static constexpr CommandDef kCommands[] = {
      {"seed", 2, 2, "seed N", &Parser::seed},
      {"scene", 2, 2, "scene NAME", &Parser::scene},
      {"frame", 1, 2, "frame [N]", &Parser::frame},
      {"key", 3, 3, "key down|up|tap CODE", &Parser::key},
      {"pointer", 2, 4, "pointer down X Y | move X Y | up", &Parser::pointer},
      {"touch", 2, 4, "touch down OX OY | move OX OY | up", &Parser::touch},
      {"set", 3, 3, "set NAME VALUE", &Parser::set},
      {"place", 3, 4, "place KIND X Y", &Parser::place},
      {"remove", 2, 3, "remove X Y", &Parser::remove},
      {"removeall", 2, 2, "removeall KIND", &Parser::removeall},
      {"change", 3, 5, "change X Y KIND [events]", &Parser::change},
      {"let", 3, 5, "let NAME VALUE [+|-|*|/ VALUE]", &Parser::let},
      {"ini", 2, 5, "ini write SECTION KEY VALUE | ini delete | ini copy PATH", &Parser::ini},
      {"expect", 4, 4, "expect NAME OP VALUE", &Parser::expect},
      {"print", 2, 2, "print NAME", &Parser::print},
  };

  // ---- values

  static void whole_number(const Value& v, std::string_view what) {
    // Checks without converting. Texts, none, negatives, fractions and values above kLargestWhole
    // are faults; 0 is accepted.
    const auto n = v.number();
    if (!n || *n < 0 || *n != std::floor(*n) || *n > kLargestWhole) {
      fail(std::string(what) + " is a whole number from 0 up, not " + quote(show(v)));
    }
  }

  // Expects the leading $ to be present and cuts it off. The name must have been stored on an
  // earlier line, so a misspelt variable is found before the script runs.
  VarRef var(std::string_view raw) {
    const std::string n(raw.substr(1));
    if (!vars_.contains(n)) fail(quote(raw) + " is not stored by an earlier let");
    return VarRef{n};
  }

  // Narrower than operand(): a number or a stored value, but no game name.
  Coord coord(std::string_view raw) {
    if (raw.starts_with('$')) return var(raw);
    const auto n = read_number(raw);
    if (!n) fail(quote(raw) + " is not a number");
    return *n;
  }

  // `X Y` (two tokens) or `@KIND` (one), from t[i]; i moves past it.
  Point point(const Tokens& t, std::size_t& i) {
    // The @ form keeps the kind's name beside its id. Both forms leave i at the first unread
    // token, which callers compare with t.size() to find leftovers.
    if (i < t.size() && t[i].raw.starts_with('@')) {
      const std::string k = t[i++].raw.substr(1);
      return Point{KindCentre{kind(k), k}};
    }
    if (i + 2 > t.size()) fail("expected a point: X Y or @KIND");
    Coord x = coord(t[i].raw);
    Coord y = coord(t[i + 1].raw);
    i += 2;
    return Point{std::pair{std::move(x), std::move(y)}};
  }

  // The id is the entry's position in the vocabulary, so that list has to be in the engine's kind
  // order. compound() relies on the same link when it indexes kinds by id.
  engine::KindId kind(std::string_view k) {
    for (std::size_t i = 0; i < vocabulary_.kinds.size(); ++i) {
      if (vocabulary_.kinds[i].name == k) return engine::KindId(static_cast<std::uint16_t>(i));
    }
    fail("unknown kind " + quote(k));
  }

  // The order of the tests decides the meaning. Quotes win, so "none" and "5" in quotes are texts;
  // then come stored values, none, numbers and game names, and what remains is a text. A text that
  // spells a name, such as scene, has to be quoted, or it is read as that name.
  Operand operand(const Token& t) {
    if (t.quoted) return Operand{Value(t.text), t.raw};
    if (t.raw.starts_with('$')) return Operand{var(t.raw), t.raw};
    if (t.raw == "none") return Operand{Value::none(), t.raw};
    if (const auto n = read_number(t.raw)) return Operand{Value(*n), t.raw};
    if (auto n = try_name(t)) return Operand{std::move(*n), t.raw};
    // Brackets or quotes inside a token suggest a mistyped name, as in frist(stone), so it is a
    // fault and does not quietly become a text.
    if (t.raw.find_first_of("()[]\"") != std::string::npos) fail("unknown name " + quote(t.raw));
    return Operand{Value(t.raw), t.raw};  // a bare word is a text: `dirt`, `room_default`
  }

  // ---- names

  Name name(const Token& t) {
    if (auto n = try_name(t)) return std::move(*n);
    fail("unknown name " + quote(t.raw));
  }

  // The name the token spells, or nothing when it does not begin like a name;
  // a token that begins like one but goes wrong is a fault.
  std::optional<Name> try_name(const Token& t) {
    // A stored value counts as a name, which lets expect and print read it; check_settable()
    // refuses it for set.
    if (t.raw.starts_with('$')) return Name{var(t.raw), t.raw};
    Cursor c(t.raw);
    // The leading identifier alone picks the branch. For room_default no table matches and the
    // result is empty, while scene-2 matches scene and then faults on the leftover -2.
    const std::string head = c.ident();
    std::optional<NameRef> ref;
    if (const auto plain = lookup(kPlainNames, head)) {
      ref = plain->ref;
    } else if (const auto table = lookup(kShopTables, head)) {
      ref = shop_cell(c, *table);
    } else if (std::find(std::begin(kCompoundHeads), std::end(kCompoundHeads), head) !=
               std::end(kCompoundHeads)) {
      ref = compound(head, c);
    } else {
      // Number fields are searched last, so a plain name, shop table or compound head of the same
      // spelling would win. The stored index is the position in core::kNumberFields.
      for (std::size_t i = 0; i < core::kNumberFields.size(); ++i) {
        if (core::kNumberFields[i].name == head) {
          ref = name::StateNumber{static_cast<int>(i)};
        }
      }
    }
    if (!ref) return std::nullopt;
    if (!c.done()) fail("unexpected " + quote(c.rest()) + " after the name in " + quote(t.raw));
    return Name{std::move(*ref), t.raw};
  }

  template <class Table>
  name::ShopCell shop_cell(Cursor& c, const Table& table) {
    // Reads two bracketed indexes, row then column, as in player_shop_robot[0][2]. The first pass
    // is limited by the table's own row count and the second by kShopColumns, so columns run from
    // 0 to 2.
    int index[2] = {0, 0};
    const int limits[2] = {table.rows, kShopColumns};
    for (int k = 0; k < 2; ++k) {
      c.expect('[', "before the table index");
      // ident() stops at a sign or a dot, so [-1] and [1.5] already fail at the closing bracket,
      // before the range test.
      const std::string digits = c.ident();
      const auto n = read_number(digits);
      c.expect(']', "after the table index");
      if (!n || *n != std::floor(*n) || *n < 0 || *n >= limits[k]) {
        fail(std::string(table.name) + (k == 0 ? " has rows 0 to " : " has columns 0 to ") +
             std::to_string(limits[k] - 1) + ", not " + quote(digits));
      }
      index[k] = static_cast<int>(*n);
    }
    return name::ShopCell{.table = table.table, .row = index[0], .column = index[1]};
  }

  NameRef compound(const std::string& head, Cursor& c) {
    if (head == "robot") {
      c.expect('.', "before the robot's field");
      // The robot's fields are checked against the kind named player. If the vocabulary has no
      // such kind, field() gets a null pointer and accepts a field of whichever kind has it.
      const auto player =
          std::find_if(vocabulary_.kinds.begin(), vocabulary_.kinds.end(),
                       [](const Vocabulary::KindEntry& k) { return k.name == "player"; });
      return name::Robot{field(c, player == vocabulary_.kinds.end() ? nullptr : &*player)};
    }
    if (head == "view") {
      c.expect('.', "before the view's edge");
      const std::string e = c.ident();
      const auto edge = lookup(kViewEdges, e);
      if (!edge) fail("the view has left, top, width and height, not " + quote(e));
      return name::View{edge->edge};
    }
    c.expect('(', "after " + head);
    if (head == "at") {
      // The braces matter: braced initialisation evaluates left to right, so X is read up to the
      // comma before Y is read up to the parenthesis. A plain function call would leave that order
      // open.
      Point p =
          c.peek() == '@' ? at_kind(c) : Point{std::pair{coord_arg(c, ','), coord_arg(c, ')')}};
      // Index 1 is the @KIND form, where at_kind() stops before the parenthesis; coord_arg() has
      // already consumed it in the X,Y form.
      if (p.where.index() == 1) c.expect(')', "after the kind");
      std::optional<EntityField> f;
      if (c.eat('.')) f = field(c, nullptr);
      return name::At{std::move(p), std::move(f)};
    }
    if (head == "first" || head == "count" || head == "frozen") {
      const std::string k = c.ident();
      const engine::KindId id = kind(k);
      c.expect(')', "after the kind");
      // count and frozen share one type, told apart by the flag, and take no field; a trailing .x
      // is caught by the leftover check in try_name().
      if (head == "count" || head == "frozen") return name::Count{id, head == "frozen"};
      std::optional<EntityField> f;
      if (c.eat('.')) f = field(c, &vocabulary_.kinds[id.value]);
      return name::First{id, std::move(f)};
    }
    const std::string arg = c.argument();
    if (head == "sound") {
      c.expect(')', "after the sound");
      if (std::find(vocabulary_.sounds.begin(), vocabulary_.sounds.end(), arg) ==
          vocabulary_.sounds.end()) {
        fail("unknown sound " + quote(arg));
      }
      c.expect('.', "before playing, volume or starts");
      const std::string a = c.ident();
      const auto aspect = lookup(kSoundAspects, a);
      if (!aspect) fail("a sound has playing, volume and starts, not " + quote(a));
      return name::Sound{arg, aspect->aspect};
    }
    if (head == "drawn") {
      c.expect(')', "after the text");
      // Without a field, drawn(TEXT) means the count. That aspect is missing from kDrawnAspects,
      // so it cannot be asked for by name.
      name::Drawn d{arg, name::Drawn::Aspect::count};
      if (c.eat('.')) {
        const std::string a = c.ident();
        const auto aspect = lookup(kDrawnAspects, a);
        if (!aspect) fail("a drawn text has x, y, vx and vy, not " + quote(a));
        d.aspect = aspect->aspect;
      }
      return d;
    }
    if (head == "sprite") {
      if (std::find(vocabulary_.sprites.begin(), vocabulary_.sprites.end(), arg) ==
          vocabulary_.sprites.end()) {
        fail("unknown sprite " + quote(arg));
      }
      // The position is optional: sprite(NAME) leaves at empty, while sprite(NAME,X,Y) fills it,
      // reading X and Y in that order thanks to the braces.
      name::Sprite s{arg, {}};
      if (c.eat(','))
        s.at = std::pair{coord_arg(c, ','), coord_arg(c, ')')};
      else
        c.expect(')', "after the sprite");
      return s;
    }
    if (head == "effect" || head == "effect_text") {
      c.expect(')', "after the effect");
      if (!frontend::effect_named(arg)) fail("unknown effect " + quote(arg));
      return name::Effect{arg, head == "effect_text"};
    }
    // ini(SECTION,KEY)
    c.expect(',', "between section and key");
    const std::string key = c.argument();
    c.expect(')', "after the key");
    return name::Ini{arg, key};
  }

  Point at_kind(Cursor& c) {
    c.eat('@');
    const std::string k = c.ident();
    return Point{KindCentre{kind(k), k}};
  }

  // A coordinate argument, then the separator that ends it.
  Coord coord_arg(Cursor& c, char end) {
    // Gathers the raw text first so that coord() can handle numbers and $names alike. Requiring
    // the exact separator makes at(16) fail, because a comma must follow the first coordinate.
    std::string text;
    while (!c.done() && c.peek() != ',' && c.peek() != ')') {
      text += c.peek();
      c.eat(c.peek());
    }
    Coord v = coord(text);
    c.expect(end, "after the coordinate");
    return v;
  }

  // A field after the dot. `kind` is known for first(KIND) and robot; for at(X,Y)
  // the kind is known only when the script runs, so any kind's field will do.
  EntityField field(Cursor& c, const Vocabulary::KindEntry* kind) {
    const std::string f = c.ident();
    // Common fields come before a kind's own, so a kind's field with the same name as a common one
    // cannot be reached here.
    if (const auto i = common_field(f)) return EntityField{EntityField::Type::common, *i, f};
    // `timer[N]` is a countdown; a bare `timer` is a kind's own field (the stone's).
    if (f == "timer" && !c.done() && c.peek() == '[') {
      c.expect('[', "before the timer's number");
      const std::string digits = c.ident();
      c.expect(']', "after the timer's number");
      const auto n = read_number(digits);
      if (!n || *n != std::floor(*n) || *n < 0 || *n >= engine::kTimers) {
        fail("timers are numbered 0 to " + std::to_string(engine::kTimers - 1) + ", not " +
             quote(digits));
      }
      return EntityField{EntityField::Type::timer, static_cast<int>(*n), f};
    }
    const auto has = [&](const Vocabulary::KindEntry& k) {
      return std::find(k.fields.begin(), k.fields.end(), f) != k.fields.end();
    };
    const bool known = kind != nullptr
                           ? has(*kind)
                           : std::any_of(vocabulary_.kinds.begin(), vocabulary_.kinds.end(), has);
    if (!known) {
      fail("unknown field " + quote(f) + (kind != nullptr ? " of " + kind->name : std::string()));
    }
    // Own fields are carried by name and the index stays 0; for common fields and timers the index
    // is what identifies them.
    return EntityField{EntityField::Type::own, 0, f};
  }

  // ---- set

  static void check_settable(const Name& n) {
    // An entity without a field, such as first(KIND), can be read but not assigned. Timers and a
    // kind's own fields pass; a common field passes if its table row has a setter.
    const auto entity_field = [&](const std::optional<EntityField>& f) {
      if (!f) fail(quote(n.text) + " cannot be set; set one of its fields");
      if (f->type == EntityField::Type::common && kCommonFields[f->index].set == nullptr) {
        fail(quote(f->name) + " cannot be set");
      }
    };
    // The types listed here are the ones that can be set, and others fall into the fault. A newly
    // added name type is therefore read-only until it is put in this chain.
    std::visit(
        [&](const auto& r) {
          using T = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<T, name::Robot>) {
            entity_field(r.field);
          } else if constexpr (std::is_same_v<T, name::At> || std::is_same_v<T, name::First>) {
            entity_field(r.field);
          } else if constexpr (!std::is_same_v<T, name::StateNumber> &&
                               !std::is_same_v<T, name::DestroyedType> &&
                               !std::is_same_v<T, name::SpecialUsed> &&
                               !std::is_same_v<T, name::ShopCell>) {
            fail(quote(n.text) + " cannot be set");
          }
        },
        n.ref);
  }

 private:
  static void check_assignable(const Name& n, const Value& v) {
    if (std::string why = value_fault(n, v); !why.empty()) fail(why);
  }

  // Held by reference, so both arguments have to outlive the parser.
  const Vocabulary& vocabulary_;
  const ParseOptions& options_;
  // Names stored by the lets parsed so far, without their values. It grows as run() moves down the
  // script, and var() checks against it.
  std::set<std::string, std::less<>> vars_;
};

}  // namespace

std::string value_fault(const Name& n, const Value& v) {
  // none is allowed here, and a text must be a kind known to core, which is looked up there and
  // not in the vocabulary.
  if (std::holds_alternative<name::DestroyedType>(n.ref)) {
    if (!v.is_none() && !core::kind_named(v.text())) return "unknown kind " + quote(v.text());
    return {};
  }
  if (std::holds_alternative<name::SpecialUsed>(n.ref)) return {};
  // In column 0 just none is refused. The other columns fall through to the number test below, so
  // row 1 column 2 needs a number.
  if (const auto* cell = std::get_if<name::ShopCell>(&n.ref);
      cell != nullptr && cell->column == 0) {
    if (v.is_none()) return "a shop table's name column takes a text, not none";
    return {};
  }
  // The default for remaining names, among them state numbers and entity fields. It does not ask
  // whether the name can be set at all; that is left to check_settable().
  if (!v.number()) return quote(n.text) + " takes a number, not " + quote(show(v));
  return {};
}

Script parse_script(std::string_view text, const Vocabulary& vocabulary,
                    const ParseOptions& options) {
  // A new Parser for each call means stored names do not leak from one script into another.
  return Parser(vocabulary, options).run(text);
}

}  // namespace console
