// A parsed scenario script: one command per line, with every name, kind and
// value source already checked against the game's vocabulary, so that a
// misspelt line is reported before the first frame runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/console/value.h"
#include "engine/kind.h"

namespace console {

// ---------------------------------------------------------------- values

// `$NAME`: a value stored by an earlier `let`.
struct VarRef {
  std::string name;
};

// A coordinate: a number or a stored value.
using Coord = std::variant<double, VarRef>;

// `@KIND`: the centre of the box of the first active entity of the kind.
struct KindCentre {
  engine::KindId kind;
  std::string kind_name;
};

// A point `X Y` (or `X,Y` inside a name), or `@KIND`.
struct Point {
  std::variant<std::pair<Coord, Coord>, KindCentre> where;
};

// A field of an entity: one of the fields every entity has (by its place in
// the console's table of them), a countdown timer, or a field of its kind.
struct EntityField {
  enum class Type { common, timer, own };
  Type type = Type::common;
  int index = 0;     // common: row of the table; timer: 0..11
  std::string name;  // as written (for own fields, looked up in the entity's kind)
};

// ---------------------------------------------------------------- names

namespace name {
struct StateNumber {  // a number field of the game state record
  int index = 0;      // into core::kNumberFields
};
struct DestroyedType {};  // newDestroyedType: a kind name or none
struct SpecialUsed {};    // newSpecialUsed: a text or none
struct ShopCell {
  enum class Table { robot, mining, special };
  Table table = Table::robot;
  int row = 0;
  int column = 0;  // 0 the display name, 1 owned, 2 level
};
struct Scene {};
struct Robot {  // the first active player
  EntityField field;
};
struct View {
  enum class Edge { left, top, width, height };
  Edge edge = Edge::left;
};
struct At {
  Point point;
  std::optional<EntityField> field;  // without: the kind found, or none
};
struct First {
  engine::KindId kind;
  std::optional<EntityField> field;  // without: 1 when one exists, else 0
};
struct Count {
  engine::KindId kind;
  bool frozen = false;
};
struct Sound {
  enum class Aspect { playing, volume, starts };
  std::string sound;
  Aspect aspect = Aspect::playing;
};
struct MasterVolume {};
struct Drawn {
  enum class Aspect { count, x, y, vx, vy };
  std::string text;
  Aspect aspect = Aspect::count;
};
struct Sprite {
  std::string sprite;
  std::optional<std::pair<Coord, Coord>> at;  // world-pass position
};
struct Ini {
  std::string section;
  std::string key;
};
struct FileExists {
  bool achievements = false;  // else the save file
};
struct Frames {};
// The entity the keys' focus is on (its kind, or none), and whether it shows.
struct Focus {
  bool shown = false;  // else the kind
};
// The hash of the whole game state, as a replay stores it.
struct StateHash {};
// A feedback effect of the front end: its frames left, or its text.
struct Effect {
  std::string effect;
  bool text = false;
};
}  // namespace name

using NameRef = std::variant<name::StateNumber, name::DestroyedType, name::SpecialUsed,
                             name::ShopCell, name::Scene, name::Robot, name::View, name::At,
                             name::First, name::Count, name::Sound, name::MasterVolume, name::Drawn,
                             name::Sprite, name::Ini, name::FileExists, name::Frames, name::Focus,
                             name::Effect, name::StateHash, VarRef>;

struct Name {
  NameRef ref;
  std::string text;  // as written in the script
};

// Where a command's value comes from: a literal, a stored value or a name.
struct Operand {
  std::variant<Value, VarRef, Name> source;
  std::string text;  // as written
};

// ---------------------------------------------------------------- commands

namespace cmd {
struct Seed {
  Operand seed;
};
struct Scene {
  std::string scene;
};
struct Frame {
  Operand count;
};
struct Key {
  enum class Action { down, up, tap };
  Action action = Action::down;
  int code = 0;
};
struct Pointer {
  enum class Action { down, move, up };
  Action action = Action::down;
  std::optional<Point> point;  // not for up
};
struct Touch {
  enum class Action { down, move, up };
  Action action = Action::down;
  std::optional<std::pair<Coord, Coord>> overlay;  // not for up
};
struct Set {
  Name target;
  Operand value;
};
struct Place {
  engine::KindId kind;
  Point point;
};
struct Remove {
  Point point;
};
struct RemoveAll {
  engine::KindId kind;
};
struct Change {
  Point point;
  engine::KindId kind;
  bool events = false;
};
struct Let {
  enum class Op { plus, minus, times, divide };
  std::string name;
  Operand a;
  std::optional<std::pair<Op, Operand>> b;
};
struct IniWrite {
  std::string section;
  std::string key;
  Operand value;  // a number is written as a number, anything else as text
};
struct IniDelete {};
struct IniCopy {
  std::string path;  // relative to the script's folder (or absolute)
};
struct Expect {
  Name name;
  CompareOp op = CompareOp::eq;
  Operand value;
};
struct Print {
  Name name;
};
}  // namespace cmd

using CommandBody =
    std::variant<cmd::Seed, cmd::Scene, cmd::Frame, cmd::Key, cmd::Pointer, cmd::Touch, cmd::Set,
                 cmd::Place, cmd::Remove, cmd::RemoveAll, cmd::Change, cmd::Let, cmd::IniWrite,
                 cmd::IniDelete, cmd::IniCopy, cmd::Expect, cmd::Print>;

struct Command {
  int line = 0;
  CommandBody body;
};

struct Diagnostic {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<Command> commands;
  std::vector<Diagnostic> errors;  // empty when the script may run
};

// What the parser checks names against: the kinds with their own fields, the
// scenes, the sounds and the sprites of the game (or of a test's fixture).
struct Vocabulary {
  struct KindEntry {
    std::string name;
    std::vector<std::string> fields;
  };
  std::vector<KindEntry> kinds;  // indexed by KindId
  std::vector<std::string> scenes;
  std::vector<std::string> sounds;
  std::vector<std::string> sprites;
};

}  // namespace console
