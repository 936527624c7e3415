/*
 * Boils a world's state down to a 64-bit total and a 16-bit hash for each named group of values,
 * so that where two totals differ the groups narrow down the part that does. hash_world opens a
 * group and adds its values as words; each word is mixed into both the running total and the
 * current group. Order counts, so a value added, dropped or moved here changes the hashes.
 */
#include "engine/state_hash.h"

#include "engine/bits.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr std::uint64_t kMul = 0x9e3779b97f4a7c15ULL;

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The old hash is rotated and multiplied along with the new word, so the order of words counts;
// for a given v, two different h stay different, as kMul is odd.
constexpr std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return rotl(h ^ (v * 0xc2b2ae3d27d4eb4fULL), 31) * kMul;
}

// Folds the high bits down, so that the low 16 bits groups() keeps depend on the whole word.
constexpr std::uint64_t finish(std::uint64_t h, std::uint64_t count) {
  h ^= count;
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

void add_handle(StateHasher& h, Handle handle) {
  h.add(std::uint64_t{handle.index});
  h.add(std::uint64_t{handle.generation});
}

void add_rect(StateHasher& h, const Rect& r) {
  h.add(r.x);
  h.add(r.y);
  h.add(r.w);
  h.add(r.h);
}

void add_vec(StateHasher& h, Vec2 v) {
  h.add(v.x);
  h.add(v.y);
}

// A name as one word, so that an entity's kind and sprite count by their names:
// a kind or a sprite added to the game renumbers the others but changes no hash.
std::uint64_t name_word(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // The cast keeps a byte above 127 from being sign-extended where char is signed, which would
  // give another hash there.
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return h;
}

struct Names {
  std::vector<std::uint64_t> kinds;
  std::vector<std::uint64_t> sprites;
};

void add_entity(StateHasher& h, const Names& names, const Entity& e) {
  h.add(names.kinds[e.kind().value]);
  h.add(e.serial());
  add_handle(h, e.handle());
  h.add(e.x());
  h.add(e.y());
  h.add(e.xprevious());
  h.add(e.yprevious());
  h.add(e.hspeed);
  h.add(e.vspeed);
  h.add(e.direction());
  h.add(e.gravity);
  h.add(e.gravity_direction);
  h.add(e.friction);
  for (double f : e.fields) h.add(f);
  for (double t : e.timers) h.add(t);
  h.add(e.hp);
  h.add(e.hp_max);
  const bool drawn = e.sprite >= 0 && static_cast<std::size_t>(e.sprite) < names.sprites.size();
  // A negative index and one past the catalog both count as 0.
  h.add(drawn ? names.sprites[static_cast<std::size_t>(e.sprite)] : std::uint64_t{0});
  h.add(e.frame);
  h.add(e.anim_speed);
  h.add(e.xscale);
  h.add(e.yscale);
  h.add(std::uint64_t{e.tint});
  h.add(e.alpha);
  h.add(e.visible);
  h.add(!e.active());
}

}  // namespace

// Starts a new group even when the name was used before, and makes it current; the name itself
// goes into no hash.
std::size_t StateHasher::group(std::string_view name) {
  names_.emplace_back(name);
  group_hash_.push_back(0x510e527fade682d1ULL);
  current_ = group_hash_.size() - 1;
  return current_;
}

void StateHasher::add(std::uint64_t v) {
  total_ = mix(total_, v);
  ++count_;
  // Before the first group there is nothing to index, and the word counts in the total alone.
  if (current_ < group_hash_.size()) group_hash_[current_] = mix(group_hash_[current_], v);
}

void StateHasher::add(double v) { add(bits_of(v)); }

void StateHasher::add(std::string_view text) {
  // The length marks where a text ends: 11 characters give the words 11, the first eight, then the
  // last three.
  add(std::uint64_t{text.size()});
  std::uint64_t word = 0;
  int n = 0;
  for (const char c : text) {
    word = (word << 8) | static_cast<unsigned char>(c);
    if (++n == 8) {
      add(word);
      word = 0;
      n = 0;
    }
  }
  if (n > 0) add(word);
}

// Works on copies, so more words can be added after reading it.
std::uint64_t StateHasher::total() const { return finish(total_, count_); }

std::vector<std::uint16_t> StateHasher::groups() const {
  std::vector<std::uint16_t> out;
  out.reserve(group_hash_.size());
  for (std::uint64_t g : group_hash_) out.push_back(static_cast<std::uint16_t>(finish(g, 0)));
  return out;
}

void hash_world(World& w, StateHasher& h) {
  h.group("scene");
  h.add(w.scene_index());
  h.add(w.frames());

  h.group("view");
  const View& v = w.view();
  h.add(v.left);
  h.add(v.top);
  h.add(v.width);
  h.add(v.height);
  h.add(v.border_x);
  h.add(v.border_y);
  add_handle(h, v.follow);
  add_vec(h, w.overlay_size());

  h.group("input");
  const Input& in = w.input();
  for (int code = 0; code < Input::kCodes; ++code) {
    // A code held, pressed and held on the keyboard gives 1 + 2 + 8 = 11.
    h.add(std::uint64_t{(in.held(code) ? 1u : 0u) | (in.pressed(code) ? 2u : 0u) |
                        (in.released(code) ? 4u : 0u) | (in.held_on_keyboard(code) ? 8u : 0u)});
  }
  h.add(in.pointer_held());
  h.add(in.pointer_pressed());
  h.add(in.pointer_released());
  h.add(in.pointer_down());
  add_vec(h, in.pointer_world());
  add_vec(h, in.pointer_overlay());

  h.group("key regions");
  in.for_each_region([&h](int handle, const Rect& r, int code) {
    h.add(handle);
    add_rect(h, r);
    h.add(code);
  });
  h.add(in.next_region_handle());

  h.group("key layer");
  const KeyLayer& keys = w.keys();
  add_handle(h, keys.focus_handle());
  h.add(keys.focus_shown());
  // Added without a hold too, so that its absence is itself hashed.
  h.add(keys.hold().has_value());
  if (const auto& hold = keys.hold()) {
    h.add(hold->code);
    add_vec(h, hold->at);
    h.add(hold->fresh);
  }
  h.add(std::uint64_t{keys.queued_steps().size()});
  for (const PointerStep& s : keys.queued_steps()) {
    add_vec(h, s.at);
    h.add(s.down);
  }
  h.add(keys.pointer_was_down());
  h.add(keys.pointer_scene());

  h.group("random");
  for (std::uint64_t word : w.random().state()) h.add(word);

  // One group per kind, in the registry's order, filled in creation order.
  const KindRegistry& kinds = w.kinds();
  Names names;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    names.kinds.push_back(name_word(kinds.name(KindId{static_cast<std::uint16_t>(k)})));
  }
  for (const SpriteInfo& s : w.catalog().sprites) names.sprites.push_back(name_word(s.name));
  // A kind without entities gets its group too, so the list of groups depends on the registry
  // alone.
  std::vector<std::size_t> by_kind(kinds.size());
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    by_kind[k] =
        h.group(std::string(kinds.name(KindId{static_cast<std::uint16_t>(k)})) + " entities");
  }
  w.for_each([&](Entity& e) {
    // Kinds can come interleaved, so each entity selects its group; the total takes them in the
    // order visited.
    h.select(by_kind[e.kind().value]);
    add_entity(h, names, e);
  });
}

}  // namespace engine
