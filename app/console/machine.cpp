/*
 * Executes parsed commands one at a time against a live world and counts which checks held. The
 * run loop hands each command to execute, which picks a handler by the command's type; names are
 * read through get and written through set, and evaluate turns an operand into a value.
 * CheckFailed counts against its line and the script goes on, while RunFault ends the run. Key
 * commands reach the input at once, but pointer and touch commands queue closures that are fed
 * just before the next frame. Variables, sound baselines and the pointer and touch flags last from
 * command to command.
 */
#include "app/console/machine.h"

#include <cmath>
#include <system_error>

#include "app/console/entity_fields.h"
#include "app/console/ini_text.h"
#include "app/console/parser.h"
#include "app/console/text_file.h"
#include "core/identity.h"
#include "core/kinds.h"
#include "core/state_hash.h"

namespace console {

namespace {

// Being noreturn, this lets callers use a pointer or optional right after testing it, with no else
// branch.
[[noreturn]] void fault(std::string message) { throw RunFault{std::move(message)}; }

// The line's check fails: `wanted` was needed for `what`, `got` was there.
[[noreturn]] void check_failed(std::string_view wanted, std::string_view what, const Value& got) {
  throw CheckFailed{"expected " + std::string(wanted) + " for " + std::string(what) + " got " +
                    show(got)};
}

// Tests whether there is a number, not what it is, so 0 passes.
double need_number(const Value& v, std::string_view what) {
  const auto n = v.number();
  if (!n) check_failed("a number", what, v);
  return *n;
}

// The range is checked before the cast because converting a double that does not fit the integer
// type is undefined. 3 passes; 2.5 and -1 fail the check, and so does NaN, which differs from its
// own floor.
std::int64_t need_whole(const Value& v, std::string_view what) {
  const double n = need_number(v, what);
  if (n < 0 || n != std::floor(n) || n > kLargestWhole) {
    check_failed("a whole number from 0 up", what, v);
  }
  return static_cast<std::int64_t>(n);
}

// Gathers the call operators of several lambdas into one object, so that std::visit picks the
// handler by the type a variant holds. Without a generic handler, a new alternative that no lambda
// accepts stops the build.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// clang 14 does not deduce an aggregate's template arguments by itself.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Returns a reference into the game state, so get reads the live row and set writes straight to
// it. The row number is not checked here and must already fit the chosen table.
core::ShopRow& shop_row(core::GameState& s, const name::ShopCell& c) {
  switch (c.table) {
    case name::ShopCell::Table::robot:
      return s.player_shop_robot[static_cast<std::size_t>(c.row)];
    case name::ShopCell::Table::mining:
      return s.player_shop_mining[static_cast<std::size_t>(c.row)];
    case name::ShopCell::Table::special:
      return s.player_shop_special[static_cast<std::size_t>(c.row)];
  }
  // Reached only by a table value outside the enum; it gives the function a return on each path.
  return s.player_shop_robot[0];
}

// The middle of the entity's box, which need not be its x and y. A box at x 100 with width 32
// gives 116.
engine::Vec2 box_centre(const engine::Entity& e) {
  const engine::Rect b = e.box();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

}  // namespace

// Copies the names into strings of its own, so the result does not depend on the registry, catalog
// or scene list staying alive.
Vocabulary vocabulary_of(const engine::KindRegistry& kinds, const engine::Catalog& catalog,
                         std::span<const engine::SceneDef> scenes) {
  Vocabulary v;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Relies on kind ids running from 0 to size() - 1 without gaps.
    const engine::KindId id(static_cast<std::uint16_t>(i));
    Vocabulary::KindEntry entry{std::string(kinds.name(id)), {}};
    for (const std::string_view f : kinds.get(id).fields) entry.fields.emplace_back(f);
    v.kinds.push_back(std::move(entry));
  }
  for (const auto& s : scenes) v.scenes.emplace_back(s.name);
  for (const auto& s : catalog.sounds) v.sounds.emplace_back(s.name);
  for (const auto& s : catalog.sprites) v.sprites.emplace_back(s.name);
  return v;
}

// Records the zero points of the script's counters: frames() subtracts first_frame_, and
// `sound(NAME).starts` subtracts the number stored here. Construct it after the first scene is
// entered and before the first command. The initialiser of first_frame_ reads target_, not the
// moved-from parameter, which works because target_ is declared before it in the class.
Machine::Machine(Target target, std::ostream& out)
    : target_(std::move(target)), out_(out), first_frame_(target_.world.frames()) {
  for (const engine::SoundInfo& sound : target_.world.catalog().sounds) {
    starts_before_[std::string(sound.name)] = target_.audio.starts(sound.name);
  }
}

// Exceptions are caught per command, so a failed check costs one line and the loop continues. An
// `expect` that compares false counts itself in execute and does not throw, so no line is counted
// twice. A run fault returns 2 at once, even if checks had failed before it, and the remaining
// commands are not run.
int Machine::run(const Script& script, std::string_view file, std::ostream& err) {
  for (const Command& c : script.commands) {
    try {
      execute(c, file);
    } catch (const CheckFailed& f) {
      out_ << file << ':' << c.line << ": " << f.message << '\n';
      ++failed_;
    } catch (const RunFault& f) {
      err << file << ':' << c.line << ": error: " << f.message << '\n';
      return 2;
    }
  }
  return failed_ > 0 ? 1 : 0;
}

// ---------------------------------------------------------------- helpers

void Machine::run_frames(std::int64_t n) {
  // The first frame takes all the queued input and later ones find the queue empty. With n at 0
  // nothing runs and the input stays queued for a later frame.
  for (std::int64_t i = 0; i < n; ++i) {
    feed_pending_input();
    // The supplied runner replaces the world's own frame call; doing both would advance the world
    // twice for one counted step.
    if (frame_) {
      frame_();
    } else {
      target_.world.frame();
    }
  }
}

void Machine::feed_pending_input() {
  // The pointer closures convert their points through the view at this moment, so they must run
  // before the frame can change it. Clearing afterwards makes each input reach one frame only.
  // Input still queued when the script ends is not fed.
  for (const auto& feed : pending_input_) feed();
  pending_input_.clear();
}

double Machine::number(const Coord& c) const {
  if (const auto* d = std::get_if<double>(&c)) return *d;
  const auto& var = std::get<VarRef>(c);
  // A variable may hold a text or none; used as a coordinate, that fails the line's check and is
  // reported under its $ name.
  return need_number(vars_.find(var.name)->second, "$" + var.name);
}

// Resolves a point at the time of the call. `@KIND` is looked up anew each time, so it follows the
// entity as frames go by, and with no active entity of the kind it fails the check rather than
// giving a default place.
engine::Vec2 Machine::point(const Point& p) {
  if (const auto* xy = std::get_if<std::pair<Coord, Coord>>(&p.where)) {
    return {number(xy->first), number(xy->second)};
  }
  const auto& k = std::get<KindCentre>(p.where);
  const engine::Entity* e = target_.world.first(k.kind);
  if (e == nullptr) check_failed("an active " + k.kind_name, "@" + k.kind_name, Value::none());
  return box_centre(*e);
}

// A world point as a fraction of the game screen, through the current view.
engine::Vec2 Machine::to_screen(engine::Vec2 p) const {
  // With the view's left edge at 100 and a width of 320, x 260 becomes 160 / 320 = 0.5. Nothing is
  // clamped: a point outside the view gives a fraction below 0 or above 1.
  const engine::View& v = target_.world.view();
  return {(p.x - v.left) / v.width, (p.y - v.top) / v.height};
}

// Null both when the kind table has no "player", as a world with its own kinds may not, and when
// none is active. Callers treat the two alike.
engine::Entity* Machine::robot() {
  const engine::KindId* player = target_.world.kinds().find("player");
  return player == nullptr ? nullptr : target_.world.first(*player);
}

// For commands that cannot work without a target, `remove` and `change`. Reading a name at an
// empty spot takes another path in get and yields none instead.
engine::Entity& Machine::entity_at(engine::Vec2 p) {
  engine::Entity* e = target_.world.at_point(p.x, p.y);
  if (e == nullptr) {
    throw CheckFailed{"expected an active entity at (" + format_number(p.x) + ", " +
                      format_number(p.y) + ") got none"};
  }
  return *e;
}

// Finds the field's position by name in the list of the entity's own kind, because the same name
// may stand at another position in another kind. With the fields hp and speed, "speed" gives 1.
// The kind at a point is known only at run time, so a missing field is a failed check here.
int Machine::own_field(const engine::Entity& e, const EntityField& f) const {
  const auto& fields = target_.world.kinds().get(e.kind()).fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] == f.name) return static_cast<int>(i);
  }
  const std::string kind(target_.world.kinds().name(e.kind()));
  throw CheckFailed{"expected a kind with the field " + quote(f.name) + " got " + kind};
}

// The meaning of f.index depends on the type: a row of kCommonFields for a common field, a slot of
// the timers for a timer. An own field does not use it and is looked up by name.
Value Machine::read_field(const engine::Entity& e, const EntityField& f) const {
  switch (f.type) {
    case EntityField::Type::common:
      return kCommonFields[f.index].get(e);
    case EntityField::Type::timer:
      return e.timers[static_cast<std::size_t>(f.index)];
    case EntityField::Type::own:
      return e.field(own_field(e, f));
  }
  return {};
}

// Mirrors read_field, so the two must handle the same field types. For an own field the lookup
// throws before anything is assigned, which leaves the entity unchanged.
void Machine::write_field(engine::Entity& e, const EntityField& f, double v) {
  switch (f.type) {
    case EntityField::Type::common:
      kCommonFields[f.index].set(e, v);
      return;
    case EntityField::Type::timer:
      e.timers[static_cast<std::size_t>(f.index)] = v;
      return;
    case EntityField::Type::own:
      e.field(own_field(e, f)) = v;
      return;
  }
}

// ---------------------------------------------------------------- names

Value Machine::evaluate(const Operand& operand) {
  // A variable gives the value stored by its `let`, however the world has changed since; a name is
  // read from the world now.
  return std::visit(Overloaded{
                        [](const Value& v) { return v; },
                        [&](const VarRef& r) { return vars_.find(r.name)->second; },
                        [&](const Name& n) { return get(n); },
                    },
                    operand.source);
}

Value Machine::get(const Name& n) {
  engine::World& w = target_.world;
  core::GameState& s = target_.state;
  // The handlers state Value as their return type because std::visit needs one common type, while
  // the bodies return numbers, texts and none. A missing entity reads as none, so a script can
  // expect its absence; only a point or coordinate that cannot be resolved, or a field the kind
  // has not, fails the check.
  return std::visit(
      Overloaded{
          [&](const name::StateNumber& r) -> Value {
            // The table row holds a pointer to a member of the state, so one handler serves all
            // the numeric names.
            return s.*core::kNumberFields[r.index].member;
          },
          [&](const name::DestroyedType&) -> Value {
            if (!s.newDestroyedType) return Value::none();
            return std::string(core::name_of(*s.newDestroyedType));
          },
          [&](const name::SpecialUsed&) -> Value {
            return s.newSpecialUsed ? Value(*s.newSpecialUsed) : Value::none();
          },
          [&](const name::ShopCell& r) -> Value {
            const core::ShopRow& row = shop_row(s, r);
            // Column 0 is the name, 1 the owned number, and any other column the level; set uses
            // the same numbering.
            if (r.column == 0) return row.name;
            return r.column == 1 ? row.owned : row.level;
          },
          [&](const name::Scene&) -> Value { return std::string(w.scene_name()); },
          [&](const name::Robot& r) -> Value {
            const engine::Entity* e = robot();
            return e == nullptr ? Value::none() : read_field(*e, r.field);
          },
          [&](const name::View& r) -> Value {
            const engine::View& v = w.view();
            switch (r.edge) {
              case name::View::Edge::left:
                return v.left;
              case name::View::Edge::top:
                return v.top;
              case name::View::Edge::width:
                return v.width;
              case name::View::Edge::height:
                return v.height;
            }
            return {};
          },
          [&](const name::At& r) -> Value {
            const engine::Vec2 p = point(r.point);
            const engine::Entity* e = w.at_point(p.x, p.y);
            if (e == nullptr) return Value::none();
            // Without a field, `at` answers with the kind's name.
            if (!r.field) return std::string(w.kinds().name(e->kind()));
            return read_field(*e, *r.field);
          },
          [&](const name::First& r) -> Value {
            const engine::Entity* e = w.first(r.kind);
            // Without a field, `first` is a yes or no question and does not give none; with a
            // field, a missing entity does.
            if (!r.field) return Value::boolean(e != nullptr);
            return e == nullptr ? Value::none() : read_field(*e, *r.field);
          },
          [&](const name::Count& r) -> Value {
            return static_cast<double>(r.frozen ? w.count_frozen(r.kind) : w.count(r.kind));
          },
          [&](const name::Sound& r) -> Value {
            switch (r.aspect) {
              case name::Sound::Aspect::playing:
                return Value::boolean(target_.audio.playing(r.sound));
              case name::Sound::Aspect::volume:
                return target_.audio.volume(r.sound);
              case name::Sound::Aspect::starts: {
                // If a sound had started 2 times before the first line and stands at 5 now, this
                // gives 3. A sound with no recorded baseline counts from 0.
                const auto before = starts_before_.find(r.sound);
                return static_cast<double>(target_.audio.starts(r.sound) -
                                           (before == starts_before_.end() ? 0 : before->second));
              }
            }
            return {};
          },
          [&](const name::MasterVolume&) -> Value { return target_.audio.master(); },
          [&](const name::Drawn& r) -> Value {
            // World-pass texts stand at world points; overlay-pass texts are
            // carried to the world through the view and the overlay's size.
            const engine::View& v = w.view();
            const engine::Vec2 overlay = w.overlay_size();
            int count = 0;
            std::optional<engine::Vec2> where;
            // Counts each text equal to the wanted one but keeps the place of the first. For an
            // overlay 640 wide and a view with left 100 and width 320, an overlay x of 320 becomes
            // 100 + 320 * 320 / 640 = 260.
            const auto scan = [&](const std::vector<engine::DrawCmd>& pass, bool is_overlay) {
              for (const auto& c : pass) {
                const auto* t = std::get_if<engine::TextCmd>(&c);
                if (t == nullptr || t->text != r.text) continue;
                ++count;
                if (where) continue;
                where = is_overlay ? engine::Vec2{v.left + t->x * v.width / overlay.x,
                                                  v.top + t->y * v.height / overlay.y}
                                   : engine::Vec2{t->x, t->y};
              }
            };
            // The world pass goes first, so its text supplies the position when both passes draw
            // the same words.
            scan(w.draw_list().world, false);
            scan(w.draw_list().overlay, true);
            // Answered before the test for a place, so a text that is not drawn counts as 0 while
            // its coordinates read as none.
            if (r.aspect == name::Drawn::Aspect::count) return static_cast<double>(count);
            if (!where) return Value::none();
            switch (r.aspect) {
              case name::Drawn::Aspect::x:
                return where->x;
              case name::Drawn::Aspect::y:
                return where->y;
              // The view's corner is taken off again, giving a distance from the view's left edge
              // in world units: 260 with left at 100 gives 160.
              case name::Drawn::Aspect::vx:
                return where->x - v.left;
              case name::Drawn::Aspect::vy:
                return where->y - v.top;
              // Already returned above; listed so that the switch names each aspect.
              case name::Drawn::Aspect::count:
                break;
            }
            return {};
          },
          [&](const name::Sprite& r) -> Value {
            const int sprite = w.sprite(r.sprite);
            std::optional<engine::Vec2> at;
            if (r.at) at = engine::Vec2{number(r.at->first), number(r.at->second)};
            int count = 0;
            const auto scan = [&](const std::vector<engine::DrawCmd>& pass) {
              for (const auto& c : pass) {
                const auto* sc = std::get_if<engine::SpriteCmd>(&c);
                if (sc == nullptr || sc->sprite != sprite) continue;
                // Both axes must lie within the tolerance. Drawn positions are doubles, and an
                // exact comparison would miss a sprite that is off by rounding.
                if (at && (std::fabs(sc->x - at->x) > kCompareTolerance ||
                           std::fabs(sc->y - at->y) > kCompareTolerance)) {
                  continue;
                }
                ++count;
              }
            };
            scan(w.draw_list().world);
            if (!at) scan(w.draw_list().overlay);  // a position is a world position
            return static_cast<double>(count);
          },
          [&](const name::Ini& r) -> Value {
            const auto text =
                ini_file_value(target_.storage.path_of(core::kSaveFile), r.section, r.key);
            return text ? Value(*text) : Value::none();
          },
          [&](const name::FileExists& r) -> Value {
            // Only a regular file is a save: a folder, FIFO or link of that name is not.
            std::error_code ec;
            const auto file = r.achievements ? core::kAchievementsFile : core::kSaveFile;
            // symlink_status examines the name itself instead of following a link. With the error
            // code passed in, a missing file or a failed query reads as false rather than
            // throwing.
            return Value::boolean(
                std::filesystem::symlink_status(target_.storage.path_of(file), ec).type() ==
                std::filesystem::file_type::regular);
          },
          [&](const name::Frames&) -> Value { return static_cast<double>(frames()); },
          [&](const name::Focus& r) -> Value {
            if (r.shown) return Value::boolean(w.keys().focus_shown());
            const engine::Entity* e = w.keys().focused(w);
            return e != nullptr ? Value(std::string(w.kinds().name(e->kind()))) : Value::none();
          },
          [&](const name::StateHash&) -> Value { return core::hash_text(core::state_hash(w)); },
          [&](const name::Effect& r) -> Value {
            // With no feedback attached, the frame count reads as 0 and the text as none.
            const frontend::Effect e = *frontend::effect_named(r.effect);
            const frontend::Feedback* f = feedback_;
            if (!r.text) return static_cast<double>(f != nullptr ? f->frames_left(e) : 0);
            const std::optional<std::string> text = f != nullptr ? f->text(e) : std::nullopt;
            return text ? Value(*text) : Value::none();
          },
          [&](const VarRef& r) -> Value { return vars_.find(r.name)->second; },
      },
      n.ref);
}

// The value is judged before anything is touched, so a refused one leaves the world and state as
// they were. The handlers below dereference v.number() without a test and depend on this step. A
// refused none is reported in the "got none" form of the other checks.
void Machine::set(const Name& n, const Value& v) {
  if (std::string why = value_fault(n, v); !why.empty()) {
    if (v.is_none()) check_failed("a number", quote(n.text), v);
    throw CheckFailed{std::move(why)};
  }
  engine::World& w = target_.world;
  core::GameState& s = target_.state;
  // The field is tested before the entity: a name without a field can never be set and ends the
  // script, whether or not something stands there. A missing entity depends on the moment, so it
  // only fails the check.
  const auto entity_field = [&](engine::Entity* e, const EntityField* f) {
    if (f == nullptr) fault(quote(n.text) + " cannot be set; set one of its fields");
    if (e == nullptr) check_failed("an entity", quote(n.text), Value::none());
    write_field(*e, *f, *v.number());
  };
  // Takes the optional by reference, so the pointer leads into the name being set and stays valid
  // for the call.
  const auto field_of = [](const std::optional<EntityField>& f) { return f ? &*f : nullptr; };
  // The generic last handler takes the names that have no handler of their own and makes setting
  // them a run fault. A new kind of name is therefore read-only until it gets a handler here.
  std::visit(
      Overloaded{
          [&](const name::StateNumber& r) { s.*core::kNumberFields[r.index].member = *v.number(); },
          [&](const name::DestroyedType&) {
            // Setting none empties the optional, which get then reads back as none.
            s.newDestroyedType = v.is_none() ? std::nullopt : core::kind_named(v.text());
          },
          [&](const name::SpecialUsed&) {
            s.newSpecialUsed = v.is_none() ? std::nullopt : std::optional(v.text());
          },
          [&](const name::ShopCell& r) {
            core::ShopRow& row = shop_row(s, r);
            if (r.column == 0)
              row.name = v.text();
            else
              (r.column == 1 ? row.owned : row.level) = *v.number();
          },
          [&](const name::Robot& r) { entity_field(robot(), &r.field); },
          [&](const name::At& r) {
            const engine::Vec2 p = point(r.point);
            entity_field(w.at_point(p.x, p.y), field_of(r.field));
          },
          [&](const name::First& r) { entity_field(w.first(r.kind), field_of(r.field)); },
          [&](const auto&) { fault(quote(n.text) + " cannot be set"); },
      },
      n.ref);
}

// ---------------------------------------------------------------- commands

void Machine::execute(const Command& command, std::string_view file) {
  engine::World& w = target_.world;
  engine::Input& in = target_.input;
  // Handlers signal trouble by throwing, and run adds the file and line. `expect` reports by
  // itself, which is why the file name is passed in.
  std::visit(
      Overloaded{
          [&](const cmd::Seed& c) {
            // need_whole has refused negative values, so the cast to unsigned cannot wrap.
            target_.random.seed_with(
                static_cast<std::uint64_t>(need_whole(evaluate(c.seed), "seed")));
          },
          [&](const cmd::Scene& c) { w.enter_scene(c.scene); },
          [&](const cmd::Frame& c) { run_frames(need_whole(evaluate(c.count), "frame")); },
          [&](const cmd::Key& c) {
            // Keys go to the input directly and do not wait in the queue, so a key command takes
            // effect ahead of pointer or touch input queued before it.
            switch (c.action) {
              case cmd::Key::Action::down:
                in.key_down(c.code);
                break;
              case cmd::Key::Action::up:
                in.key_up(c.code);
                break;
              case cmd::Key::Action::tap:
                in.key_down(c.code);
                // The key is held for one whole frame, so a tap advances the world by one. That
                // frame also feeds any queued pointer and touch input.
                run_frames(1);
                in.key_up(c.code);
                break;
            }
          },
          [&](const cmd::Pointer& c) {
            // The world point is taken now; the screen point when the frame begins.
            switch (c.action) {
              case cmd::Pointer::Action::down: {
                const engine::Vec2 p = point(*c.point);
                // The point is copied into the closure, so an entity that moves or vanishes before
                // the frame does not shift the press.
                pending_input_.emplace_back(
                    [this, p] { target_.input.touch_down(engine::Input::kMouse, to_screen(p)); });
                // Set when the command runs, not when the press is fed, so that a move queued
                // before the same frame already counts as a drag.
                pointer_down_ = true;
                break;
              }
              case cmd::Pointer::Action::move: {
                const engine::Vec2 p = point(*c.point);
                // With the pointer up, a move is only a hover.
                if (pointer_down_) {
                  pending_input_.emplace_back(
                      [this, p] { target_.input.touch_move(engine::Input::kMouse, to_screen(p)); });
                } else {
                  pending_input_.emplace_back([this, p] { target_.input.hover(to_screen(p)); });
                }
                break;
              }
              case cmd::Pointer::Action::up:
                // An `up` with nothing down queues nothing and is no failure.
                if (pointer_down_) {
                  pending_input_.emplace_back(
                      [this] { target_.input.touch_up(engine::Input::kMouse); });
                }
                pointer_down_ = false;
                break;
            }
          },
          [&](const cmd::Touch& c) {
            // Divides by the fixed overlay size: 160,120 becomes 0.5,0.5. The view plays no part,
            // so the fraction can be worked out now rather than at the frame.
            const auto screen = [&] {
              return engine::Vec2{number(c.overlay->first) / kOverlayWidth,
                                  number(c.overlay->second) / kOverlayHeight};
            };
            // Touches wait for the frame too, so that they keep their order
            // with the pointer's inputs.
            engine::Input* input = &target_.input;
            switch (c.action) {
              case cmd::Touch::Action::down: {
                // A second `touch down` lifts the finger and puts it down again.
                const bool again = touch_down_;
                const engine::Vec2 at = screen();
                // The flag is copied as it was before this command; by the time the closure runs,
                // touch_down_ is already true and would make a first touch look like a second.
                pending_input_.emplace_back([input, again, at] {
                  if (again) input->touch_up(kTouchId);
                  input->touch_down(kTouchId, at);
                });
                touch_down_ = true;
                break;
              }
              case cmd::Touch::Action::move: {
                // Checked before the coordinates are read, so a missing touch is what gets
                // reported. `touch up` without a touch is let pass instead.
                if (!touch_down_) check_failed("a touch down", "touch move", Value::none());
                const engine::Vec2 at = screen();
                pending_input_.emplace_back([input, at] { input->touch_move(kTouchId, at); });
                break;
              }
              case cmd::Touch::Action::up:
                if (touch_down_)
                  pending_input_.emplace_back([input] { input->touch_up(kTouchId); });
                touch_down_ = false;
                break;
            }
          },
          [&](const cmd::Set& c) { set(c.target, evaluate(c.value)); },
          [&](const cmd::Place& c) {
            const engine::Vec2 p = point(c.point);
            (void)w.create(c.kind, p.x, p.y);
          },
          [&](const cmd::Remove& c) { w.destroy(entity_at(point(c.point))); },
          [&](const cmd::RemoveAll& c) { w.destroy_all(c.kind); },
          [&](const cmd::Change& c) { w.change_kind(entity_at(point(c.point)), c.kind, c.events); },
          [&](const cmd::Let& c) {
            // Without an operator the value is stored as it is, text and none included; arithmetic
            // needs a number on both sides.
            Value a = evaluate(c.a);
            if (c.b) {
              const double x = need_number(a, c.a.text);
              const double y = need_number(evaluate(c.b->second), c.b->second.text);
              switch (c.b->first) {
                case cmd::Let::Op::plus:
                  a = x + y;
                  break;
                case cmd::Let::Op::minus:
                  a = x - y;
                  break;
                case cmd::Let::Op::times:
                  a = x * y;
                  break;
                case cmd::Let::Op::divide:
                  // Tested by hand because dividing doubles by zero gives an infinity or NaN and
                  // would let the script carry on with it.
                  if (y == 0) check_failed("a divisor other than 0", c.b->second.text, y);
                  a = x / y;
                  break;
              }
            }
            // Assigned last, so the operands may use the old value: with x at 4, adding 1 to $x
            // stores 5. If a check fails on the way, an earlier value stays.
            vars_[c.name] = std::move(a);
          },
          [&](const cmd::IniWrite& c) {
            const Value v = evaluate(c.value);
            engine::IniStore& store = target_.storage;
            store.forget();
            engine::IniFile f = store.open(core::kSaveFile);
            // The text test comes first, so a text that looks like a number is still written as
            // text.
            if (!v.is_text() && v.number()) {
              f.write_real(c.section, c.key, *v.number());
            } else {
              f.write_text(c.section, c.key, v.text());
            }
            // A failed write comes from the save folder, not from the behaviour under test, so it
            // ends the script instead of counting as a failed check.
            if (!f.close()) fault("cannot write " + store.path_of(core::kSaveFile).string());
            store.forget();
          },
          [&](const cmd::IniDelete&) {
            if (!target_.storage.remove(core::kSaveFile)) fault("cannot delete the save file");
            target_.storage.forget();
          },
          [&](const cmd::IniCopy& c) {
            std::filesystem::path from = c.path;
            // Joined to the script's folder, so the result does not depend on the working
            // directory.
            if (from.is_relative()) from = target_.script_dir / from;
            // Written as the game writes its save: whatever stands at the
            // save's name (a link, a FIFO) is replaced, never written through.
            std::string why;
            // The source is read completely before the save is replaced, so an unreadable source
            // leaves the save as it was. On failure `why` holds the rest of a sentence, and the
            // caller supplies its subject.
            const std::optional<std::string> bytes = read_regular_file(from, why);
            if (!bytes) fault("cannot copy " + from.string() + ": it " + why);
            if (const auto failed = target_.storage.replace(core::kSaveFile, *bytes)) {
              fault("cannot copy " + from.string() + ": " + failed->what);
            }
            target_.storage.forget();
          },
          [&](const cmd::Expect& c) {
            // The left side is read before the right. If either throws, neither counter below has
            // changed and run counts the line as one failure.
            const Value actual = get(c.name);
            const Value expected = evaluate(c.value);
            if (compare(actual, c.op, expected)) {
              ++passed_;
              return;
            }
            ++failed_;
            out_ << file << ':' << command.line << ": expected " << c.name.text << ' '
                 << name_of(c.op) << ' ' << show(expected) << " got " << show(actual) << '\n';
          },
          [&](const cmd::Print& c) {
            const Value v = get(c.name);  // first: a failed check prints only its report
            out_ << c.name.text << " = " << show(v) << '\n';
          },
      },
      command.body);
}

}  // namespace console
