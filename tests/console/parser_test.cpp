/*
 * Exercises the console's script language without running a script: lines go to tokenize on their
 * own, or through parse_script into commands, names and values, or into diagnostics that carry a
 * line number. Most tests go through parse, which supplies one small fixed vocabulary, while only
 * and name_of narrow the result to a single command or a single printed name. Tables compare
 * std::variant indexes, so they depend on the order in which the alternatives of CommandBody and
 * NameRef are declared. Only the last test touches the disk, because `ini copy` looks for its file
 * while parsing.
 */
#include "app/console/parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace console {
namespace {

// A small world of words: enough kinds, fields, scenes, sounds and sprites to
// tell a known name from an unknown one.
Vocabulary fixture_vocabulary() {
  Vocabulary v;
  // The order counts: tests compare kind.value with a position in this list, where dirt is 1 and
  // stone is 2. Stone's own field `timer` is there to clash with the numbered countdowns written
  // `timer[N]`, and dirt has no fields so that asking it for stone's `hasFallen` must fail.
  v.kinds = {{"player", {"hoverTime"}},
             {"dirt", {}},
             {"stone", {"timer", "hasFallen"}},
             {"monster_ghost", {"monster_hp"}}};
  v.scenes = {"menu_main", "room_default"};
  v.sounds = {"boom", "sound_background_default"};
  v.sprites = {"dirt", "player"};
  return v;
}

// The vocabulary is a temporary that is gone once this returns, so a Script has to stand on its
// own: tests read kind names and indexes from it afterwards.
Script parse(std::string_view text, const ParseOptions& options = {}) {
  return parse_script(text, fixture_vocabulary(), options);
}

// The one command of a one-line script, which must parse.
Command only(std::string_view line) {
  // The checks here are EXPECT and not ASSERT, because a fatal assertion returns without a value
  // and so compiles only in functions that return void.
  const Script s = parse(line);
  EXPECT_TRUE(s.errors.empty()) << line << ": " << (s.errors.empty() ? "" : s.errors[0].message);
  EXPECT_EQ(s.commands.size(), 1u) << line;
  // After a failed parse the caller gets an empty Command instead of reading past the end, so a
  // table test can go on to its next row.
  return s.commands.empty() ? Command{} : s.commands[0];
}

// The name that `print NAME` holds.
Name name_of(std::string_view text) {
  // Going through a whole `print` line means a name is split into tokens and parsed as it would be
  // in a real script. The text must therefore be a single token: blanks are fine only inside
  // quotes.
  const Command c = only("print " + std::string(text));
  const auto* p = std::get_if<cmd::Print>(&c.body);
  return p != nullptr ? p->name : Name{};
}

// ---------------------------------------------------------------- tokens

TEST(Tokenize, SplitsOnBlanksKeepsQuotedTextsWhole) {
  struct Case {
    std::string_view line;
    std::vector<std::string> raw;
  };
  // The rows pin down where a token ends: runs of blanks and tabs count as one gap, `#` starts a
  // comment unless it stands inside quotes, and quotes in the middle of a word, as in drawn("+1
  // Coal"), keep its blank from splitting it. The carriage return of a Windows line ending is not
  // part of the last token.
  const Case cases[] = {
      {"frame 10", {"frame", "10"}},
      {"  expect\tscene  ==   room_default  ", {"expect", "scene", "==", "room_default"}},
      {"frame 3 # wait for the fall", {"frame", "3"}},
      {"# a whole comment", {}},
      {"", {}},
      {"expect drawn(\"+1 Coal\") == 1", {"expect", "drawn(\"+1 Coal\")", "==", "1"}},
      {"print \"a # b\"", {"print", "\"a # b\""}},
      {"frame 2\r", {"frame", "2"}},
  };
  for (const Case& c : cases) {
    const TokenizeResult r = tokenize(c.line);
    EXPECT_TRUE(r.error.empty()) << c.line;
    std::vector<std::string> raw;
    // The raw form is compared because it still has its quotes; the text form, tested next, has
    // lost them.
    for (const Token& t : r.tokens) raw.push_back(t.raw);
    EXPECT_EQ(raw, c.raw) << c.line;
  }
}

TEST(Tokenize, QuotedTokensGiveTheirTextWithEscapesResolved) {
  const TokenizeResult r = tokenize(R"(set newSpecialUsed "first aid" "say \"hi\" \\o/" x"y z")");
  ASSERT_TRUE(r.error.empty());
  // The tokens are set, newSpecialUsed, the two quoted texts and x"y z". It is an ASSERT since the
  // lines below index up to 4.
  ASSERT_EQ(r.tokens.size(), 5u);
  EXPECT_TRUE(r.tokens[2].quoted);
  EXPECT_EQ(r.tokens[2].text, "first aid");
  EXPECT_TRUE(r.tokens[3].quoted);
  EXPECT_EQ(r.tokens[3].text, R"(say "hi" \o/)");
  // A quote inside a word is part of the word, not a quoted token.
  EXPECT_FALSE(r.tokens[4].quoted);
  EXPECT_EQ(r.tokens[4].text, "xy z");
  EXPECT_FALSE(r.tokens[0].quoted);
}

TEST(Tokenize, UnterminatedTextIsAnError) {
  EXPECT_FALSE(tokenize("print \"open").error.empty());
  // The quote opened inside the word swallows the closing bracket and the rest of the line, so a
  // word can be unterminated too.
  EXPECT_FALSE(tokenize("expect drawn(\"x) == 1").error.empty());
  // The backslash escapes the last quote, which then belongs to the text and leaves it without an
  // end.
  EXPECT_FALSE(tokenize(R"(print "ends in \")").error.empty());
}

// ---------------------------------------------------------------- commands

TEST(ParseScript, EveryCommandParsesToItsOwnKind) {
  struct Case {
    std::string_view line;
    // Adding or moving an alternative in CommandBody shifts these numbers, and the table has to
    // follow.
    std::size_t body;  // index into CommandBody
  };
  // Commands with several forms have a row for each form, such as `frame` with and without a count
  // or a point given as two numbers or as @kind. `ini copy` has no row because it parses only if
  // its file exists; it has its own test at the end.
  const Case cases[] = {
      {"seed 7", 0},
      {"scene room_default", 1},
      {"frame", 2},
      {"frame 10", 2},
      {"key down 37", 3},
      {"key up left", 3},
      {"key tap T", 3},
      {"pointer down 975 225", 4},
      {"pointer move @player", 4},
      {"pointer up", 4},
      {"touch down 10 60", 5},
      {"touch move 300 60", 5},
      {"touch up", 5},
      {"set player_energy 74.95", 6},
      {"place stone 950 200", 7},
      {"place dirt @stone", 7},
      {"remove 975 225", 8},
      {"removeall monster_ghost", 9},
      {"change 975 225 stone", 10},
      {"change @dirt stone events", 10},
      {"let depth robot.y", 11},
      {"let half 10 / 2", 11},
      {"ini write Player1 player_money 150", 12},
      {"ini delete", 13},
      {"expect robot.y == 150", 15},
      {"print scene", 16},
  };
  for (const Case& c : cases) {
    const Command cmd = only(c.line);
    EXPECT_EQ(cmd.body.index(), c.body) << c.line;
    EXPECT_EQ(cmd.line, 1) << c.line;
  }
}

TEST(ParseScript, CommandsCarryWhatTheyWereGiven) {
  const Script s = parse(
      "seed 7\n"
      "\n"
      "# the robot lands\n"
      "frame\n"
      "key tap left\n"
      "key down M\n"
      "change @stone dirt events\n"
      "place stone 950.5 -200\n");
  ASSERT_TRUE(s.errors.empty());
  ASSERT_EQ(s.commands.size(), 6u);
  EXPECT_EQ(s.commands[1].line, 4);

  const auto& frame = std::get<cmd::Frame>(s.commands[1].body);
  // A bare `frame` is stored as a count of 1, so whoever runs the command needs no special case
  // for a missing number.
  EXPECT_EQ(std::get<Value>(frame.count.source), Value(1.0));

  const auto& tap = std::get<cmd::Key>(s.commands[2].body);
  EXPECT_EQ(tap.action, cmd::Key::Action::tap);
  // The word `left` is turned into its key code, 37, during parsing; the script may also give the
  // number itself, as in `key down 37`.
  EXPECT_EQ(tap.code, 37);
  EXPECT_EQ(std::get<cmd::Key>(s.commands[3].body).code, 77);  // letters are their own key

  const auto& change = std::get<cmd::Change>(s.commands[4].body);
  EXPECT_TRUE(change.events);
  EXPECT_EQ(change.kind.value, 1);                                    // dirt
  EXPECT_EQ(std::get<KindCentre>(change.point.where).kind.value, 2);  // stone

  const auto& place = std::get<cmd::Place>(s.commands[5].body);
  // A point holds either a pair of coordinates or a KindCentre, and each coordinate is in turn a
  // number or a stored value. std::get throws if the parser chose another form, which fails the
  // test.
  const auto& xy = std::get<std::pair<Coord, Coord>>(place.point.where);
  EXPECT_DOUBLE_EQ(std::get<double>(xy.first), 950.5);
  EXPECT_DOUBLE_EQ(std::get<double>(xy.second), -200);
}

TEST(ParseScript, ValuesAreNumbersTextsNoneStoredValuesOrNames) {
  const Script s = parse(
      "let a 1e-3\n"
      "set newDestroyedType dirt\n"
      "set newSpecialUsed \"first aid\"\n"
      "set newDestroyedType none\n"
      "set player_money $a\n"
      "expect player_energy == player_energy_max\n"
      "expect at(975,225) == monster_ghost\n");
  // Reading errors[0] is fine here: the streamed message is evaluated only when the assertion
  // fails, and then there is at least one error.
  ASSERT_TRUE(s.errors.empty()) << s.errors[0].message;
  // Finds the operand of command i whatever its type. The explicit reference return types matter:
  // without them the operand would be copied, and the references handed out point into s, which
  // outlives them.
  const auto value_of = [&](std::size_t i) -> const Operand& {
    return std::visit(
        [](const auto& c) -> const Operand& {
          using T = std::decay_t<decltype(c)>;
          // The branches are chosen at compile time because most command types have neither `a`
          // nor `value`; an ordinary if would not compile for them. Those types end in the throw,
          // which needs no return value.
          if constexpr (std::is_same_v<T, cmd::Let>)
            return c.a;
          else if constexpr (std::is_same_v<T, cmd::Set> || std::is_same_v<T, cmd::Expect>)
            return c.value;
          else
            throw std::logic_error("no value");
        },
        s.commands[i].body);
  };
  EXPECT_EQ(std::get<Value>(value_of(0).source), Value(0.001));
  EXPECT_EQ(std::get<Value>(value_of(1).source), Value(std::string("dirt")));  // a bare word
  EXPECT_EQ(std::get<Value>(value_of(2).source), Value(std::string("first aid")));
  // Unquoted `none` is the absence of a value, not a text of four letters.
  EXPECT_TRUE(std::get<Value>(value_of(3).source).is_none());
  EXPECT_EQ(std::get<VarRef>(value_of(4).source).name, "a");
  // A word on the right of `expect` that is a known name is kept as a Name, to be looked up when
  // the script runs. monster_ghost below is no such name, so it stays a plain text.
  EXPECT_TRUE(std::holds_alternative<name::StateNumber>(std::get<Name>(value_of(5).source).ref));
  EXPECT_EQ(std::get<Value>(value_of(6).source), Value(std::string("monster_ghost")));
}

// ---------------------------------------------------------------- names

TEST(ParseName, EachFormFindsItsName) {
  struct Case {
    std::string_view text;
    // As with commands, the number is a position in the variant and changes if NameRef is
    // reordered.
    std::size_t ref;  // index into NameRef
  };
  // Several rows share an index because one alternative covers several spellings: count and frozen
  // are both 9, and a field after at(...) or first(...) does not change the form. The key "75,225"
  // is quoted because a bare comma would separate arguments.
  const Case cases[] = {
      {"player_energy", 0},
      {"lastShopView", 0},
      {"k_left", 0},
      {"newDestroyedType", 1},
      {"newSpecialUsed", 2},
      {"player_shop_special[4][2]", 3},
      {"scene", 4},
      {"robot.vspeed", 5},
      {"robot.timer[11]", 5},
      {"view.height", 6},
      {"at(975,225)", 7},
      {"at(-12.5,1e3).hp", 7},
      {"at(@player).monster_hp", 7},
      {"first(stone)", 8},
      {"first(stone).hasFallen", 8},
      {"count(dirt)", 9},
      {"frozen(dirt)", 9},
      {"sound(boom).starts", 10},
      {"sound(\"sound_background_default\").volume", 10},
      {"master_volume", 11},
      {"drawn(\"+1 Coal\")", 12},
      {"drawn(\"Cargo Full\").vy", 12},
      {"sprite(\"dirt\")", 13},
      {"sprite(player,100,200)", 13},
      {"ini(Player1,player_money)", 14},
      {"ini(\"Blocks\",\"75,225\")", 14},
      {"save_exists", 15},
      {"ach_exists", 15},
      {"frames", 16},
  };
  for (const Case& c : cases) {
    const Name n = name_of(c.text);
    EXPECT_EQ(n.ref.index(), c.ref) << c.text;
    // The name keeps the spelling from the script, quotes and brackets included.
    EXPECT_EQ(n.text, c.text);
  }
}

TEST(ParseName, ArgumentsAndFieldsAreKept) {
  // The result is copied into a plain auto on purpose: name_of returns a temporary, and a
  // reference obtained through std::get would dangle after this statement. The same holds for the
  // other locals in this test.
  const auto cell = std::get<name::ShopCell>(name_of("player_shop_mining[1][0]").ref);
  EXPECT_EQ(cell.table, name::ShopCell::Table::mining);
  EXPECT_EQ(cell.row, 1);
  EXPECT_EQ(cell.column, 0);

  const auto timer = std::get<name::Robot>(name_of("robot.timer[11]").ref).field;
  EXPECT_EQ(timer.type, EntityField::Type::timer);
  EXPECT_EQ(timer.index, 11);

  // A kind's own field named like the countdowns is reached without brackets.
  const auto stone_timer = std::get<name::First>(name_of("first(stone).timer").ref).field;
  ASSERT_TRUE(stone_timer);
  EXPECT_EQ(stone_timer->type, EntityField::Type::own);
  EXPECT_EQ(stone_timer->name, "timer");
  const auto countdown = std::get<name::First>(name_of("first(stone).timer[2]").ref).field;
  ASSERT_TRUE(countdown);
  EXPECT_EQ(countdown->type, EntityField::Type::timer);
  EXPECT_EQ(countdown->index, 2);
  // For at(X,Y) the kind shows only when the script runs: any kind's `timer` will do.
  EXPECT_EQ(std::get<name::At>(name_of("at(1,2).timer").ref).field->type, EntityField::Type::own);

  const auto own = std::get<name::First>(name_of("first(stone).hasFallen").ref);
  EXPECT_EQ(own.kind.value, 2);
  ASSERT_TRUE(own.field);
  EXPECT_EQ(own.field->type, EntityField::Type::own);
  EXPECT_EQ(own.field->name, "hasFallen");

  const auto common = std::get<name::At>(name_of("at(@stone).cy").ref);
  // The point keeps the kind's name beside its index, so the word from the script is still at hand
  // later.
  EXPECT_EQ(std::get<KindCentre>(common.point.where).kind_name, "stone");
  ASSERT_TRUE(common.field);
  EXPECT_EQ(common.field->type, EntityField::Type::common);

  const auto ini = std::get<name::Ini>(name_of("ini(Blocks,\"75,225\")").ref);
  EXPECT_EQ(ini.section, "Blocks");
  // The quotes are gone from the key, while the comma inside them did not split it.
  EXPECT_EQ(ini.key, "75,225");

  const auto text = std::get<name::Drawn>(name_of("drawn(\"+1 Coal\").x").ref);
  EXPECT_EQ(text.text, "+1 Coal");
  EXPECT_EQ(text.aspect, name::Drawn::Aspect::x);

  const auto sprite = std::get<name::Sprite>(name_of("sprite(\"player\",100,-50)").ref);
  // The position is optional, since sprite(player) without coordinates is a valid name as well.
  ASSERT_TRUE(sprite.at);
  EXPECT_DOUBLE_EQ(std::get<double>(sprite.at->second), -50);

  const auto sound = std::get<name::Sound>(name_of("sound(boom).playing").ref);
  EXPECT_EQ(sound.sound, "boom");
  EXPECT_EQ(sound.aspect, name::Sound::Aspect::playing);
}

TEST(ParseName, StoredValuesMayStandForCoordinates) {
  const Script s = parse("let x 975\nprint at($x,225).hp\nprint sprite(dirt,$x,$x)");
  ASSERT_TRUE(s.errors.empty()) << s.errors[0].message;
  const auto& at = std::get<name::At>(std::get<cmd::Print>(s.commands[1].body).name.ref);
  // The parser does not put 975 in place of $x; it keeps a reference by name, although the value
  // was a literal on the line before.
  EXPECT_EQ(std::get<VarRef>(std::get<std::pair<Coord, Coord>>(at.point.where).first).name, "x");
}

// ---------------------------------------------------------------- errors

TEST(ParseScript, FaultsAreReportedWithTheirLineBeforeAnythingRuns) {
  struct Case {
    std::string_view script;
    int line;
    // Matching only a part leaves the rest of the wording free to change without breaking the
    // table.
    std::string_view message;  // a part of the diagnostic
  };
  // Most rows sit just past a limit: timer 12 where 11 is the last, key code 256, row 3 where 2 is
  // the last. `robot` is checked as kind player, hence "of player" in its message. `let x $x + 1`
  // fails because a name counts as stored only after its own line, and `let x 1 / 0` is caught
  // this early because both operands are literals.
  const Case cases[] = {
      {"jump 3", 1, "unknown command 'jump'"},
      {"frame 1\nexpect robot.z == 1", 2, "unknown field 'z'"},
      {"print player_enrgy", 1, "unknown name 'player_enrgy'"},
      {"expect firts(dirt) == 1", 1, "unknown name"},
      {"print count(coal)", 1, "unknown kind 'coal'"},
      {"place coal 0 0", 1, "unknown kind 'coal'"},
      {"remove @coal", 1, "unknown kind 'coal'"},
      {"print first(dirt).hasFallen", 1, "unknown field 'hasFallen' of dirt"},
      {"print at(1,2).nothing", 1, "unknown field 'nothing'"},
      {"print robot.timer[12]", 1, "timers are numbered 0 to 11"},
      {"print robot.timer", 1, "unknown field 'timer' of player"},
      {"print player_shop_robot[3][0]", 1, "player_shop_robot has rows 0 to 2"},
      {"print player_shop_special[4][3]", 1, "has columns 0 to 2"},
      {"print player_shop_robot[0]", 1, "expected '['"},
      {"print sound(bang).playing", 1, "unknown sound 'bang'"},
      {"print sound(boom)", 1, "expected '.'"},
      {"print sound(boom).loud", 1, "playing, volume and starts"},
      {"print sprite(\"rock\")", 1, "unknown sprite 'rock'"},
      {"print drawn(\"x\").z", 1, "x, y, vx and vy"},
      {"print view.middle", 1, "left, top, width and height"},
      {"print at(1)", 1, "expected ','"},
      {"print at(a,2)", 1, "'a' is not a number"},
      {"print scene.name", 1, "unexpected '.name'"},
      {"print robot", 1, "expected '.'"},
      {"scene room_deflaut", 1, "unknown scene"},
      {"key press 37", 1, "usage: key down|up|tap CODE"},
      {"key down 256", 1, "unknown key code '256'"},
      {"key down enter", 1, "unknown key code 'enter'"},
      {"frame -1", 1, "whole number"},
      {"frame 1.5", 1, "whole number"},
      {"frame 1 2", 1, "usage: frame [N]"},
      {"seed x", 1, "whole number"},
      {"seed 1e300", 1, "whole number"},
      {"print $later\nlet later 1", 1, "'$later' is not stored by an earlier let"},
      {"let x $x + 1", 1, "'$x' is not stored"},
      {"let 1x 2", 1, "plain name"},
      {"let x 2 ^ 3", 1, "unknown operator '^'"},
      {"let x 2 +", 1, "usage: let"},
      {"let x \"a\" + 1", 1, "is not a number"},
      {"let x 1 / 0", 1, "division by zero"},
      {"set scene room_default", 1, "'scene' cannot be set"},
      {"set count(dirt) 3", 1, "cannot be set"},
      {"set first(dirt) 1", 1, "set one of its fields"},
      {"set robot.cx 10", 1, "'cx' cannot be set"},
      {"set player_money \"lots\"", 1, "takes a number"},
      {"set player_money none", 1, "takes a number"},
      {"set newDestroyedType diamonds", 1, "unknown kind 'diamonds'"},
      {"set player_shop_robot[0][0] none", 1, "takes a text"},
      {"expect scene = menu_main", 1, "unknown comparison '='"},
      {"expect scene ==", 1, "usage: expect NAME OP VALUE"},
      {"pointer down 1", 1, "expected a point"},
      {"pointer up 1 2", 1, "usage: pointer"},
      {"touch down 1", 1, "usage: touch"},
      {"change 1 2", 1, "usage: change"},
      {"change 1 2 dirt now", 1, "usage: change"},
      {"ini write Player1 x", 1, "usage: ini"},
      {"ini copy no_such_file.ini", 1, "no such file"},
      {"print \"unclosed", 1, "unterminated"},
  };
  for (const Case& c : cases) {
    const Script s = parse(c.script);
    ASSERT_EQ(s.errors.size(), 1u) << c.script;
    EXPECT_EQ(s.errors[0].line, c.line) << c.script;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos)
        << c.script << " gave: " << s.errors[0].message;
  }
}

TEST(ParseScript, EveryFaultyLineIsReportedNotOnlyTheFirst) {
  const Script s = parse("frame\nbogus\nframe\nprint nothing\nexpect scene == menu_main\n");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0].line, 2);
  EXPECT_EQ(s.errors[1].line, 4);
}

TEST(ParseScript, IniCopyLooksForItsFileBesideTheScript) {
  const auto dir = std::filesystem::temp_directory_path() / "rockbore_parser_test";
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the parser looks for it.
  std::ofstream(dir / "old_save.ini") << "[Player1]\nplayer_money=5\n";
  const Script beside = parse("ini copy old_save.ini", {.base_dir = dir});
  EXPECT_TRUE(beside.errors.empty());
  // The command keeps the path as written, not joined with base_dir, so running it needs the same
  // base folder again.
  EXPECT_EQ(std::get<cmd::IniCopy>(beside.commands.at(0).body).path, "old_save.ini");
  EXPECT_FALSE(parse("ini copy old_save.ini", {.base_dir = dir / "elsewhere"}).errors.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace console
