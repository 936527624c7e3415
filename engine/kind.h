// An entity kind is a table of optional rules that the world runs for every
// entity of that kind. Changing an entity's kind swaps the table and keeps the
// entity's fields.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class World;
class Entity;

// Kinds are numbered by the game (usually an enum); the engine sees the number.
struct KindId {
  std::uint16_t value = 0;
  constexpr KindId() = default;
  constexpr explicit KindId(std::uint16_t v) : value(v) {}
  template <class E>
  requires std::is_enum_v<E>
  constexpr KindId(E e) : value(static_cast<std::uint16_t>(e)) {}  // NOLINT: implicit on purpose
  friend constexpr bool operator==(KindId, KindId) = default;
};

// Every rule gets the world and the entity it runs for. A rule may create,
// destroy and change entities (its own included) and request a scene change;
// a rule whose entity is destroyed still runs to its end.
using Rule = void (*)(World&, Entity&);
// Timer rule: `timer` is the index (0 to 11) of the countdown that fired.
using TimerRule = void (*)(World&, Entity&, int timer);
// Collision rule: runs for `self` while its box overlaps `other` after the motion step.
using CollisionRule = void (*)(World&, Entity& self, Entity& other);

struct Collision {
  KindId other;
  CollisionRule rule = nullptr;
};

inline constexpr int kTimers = 12;
inline constexpr int kMaxFields = 8;

struct KindDef {
  // Default sprite shown when the kind has no draw rule ("" for none).
  std::string_view sprite;
  // Collision box relative to the entity's position. A box of zero width or
  // height is a single point: it meets nothing and no point query finds it.
  Rect box{0, 0, 50, 50};
  bool solid = false;
  // Draw order within a pass: lower layers first, then creation order.
  int layer = 0;

  Rule create = nullptr;  // once, when created or when changed into this kind with events
  TimerRule timer = nullptr;
  Rule key = nullptr;              // every frame, in the key phase (the rule reads the keys itself)
  Rule pointer_pressed = nullptr;  // the pointer went down this frame over the entity's box
  Rule pointer_held = nullptr;     // the pointer is down over the entity's box
  Rule pointer_released = nullptr;  // the pointer went up this frame over the entity's box
  Rule update = nullptr;
  std::span<const Collision> collisions{};  // per other kind
  Rule destroy = nullptr;
  Rule draw = nullptr;          // world pass; without it the sprite is drawn
  Rule draw_overlay = nullptr;  // overlay pass, in overlay coordinates

  // Names of the kind's own number fields, stored in Entity::field(0..7) in
  // this order; the scenario console reads and writes them by name.
  std::span<const std::string_view> fields{};
};

// The table of every kind, indexed by KindId. Kinds that were never defined
// have no rules, no sprite and a point box.
class KindRegistry {
 public:
  explicit KindRegistry(std::span<const std::string_view> names);

  void define(KindId id, const KindDef& def);

  [[nodiscard]] const KindDef& get(KindId id) const { return defs_[id.value]; }
  [[nodiscard]] std::string_view name(KindId id) const { return names_[id.value]; }
  [[nodiscard]] std::size_t size() const { return defs_.size(); }
  // Kind by its name, or nullptr.
  [[nodiscard]] const KindId* find(std::string_view name) const;

  // The rule `self` runs when it overlaps an entity of kind `other`, or nullptr.
  [[nodiscard]] CollisionRule collision(KindId self, KindId other) const {
    return rules_[self.value * defs_.size() + other.value];
  }
  // Solid contact and collision rules apply only to pairs of which at least
  // one side has a rule for the other.
  [[nodiscard]] bool paired(KindId a, KindId b) const {
    return collision(a, b) != nullptr || collision(b, a) != nullptr;
  }
  // Whether the kind has a rule for any kind at all, or any kind for it.
  [[nodiscard]] bool takes_part_in_collisions(KindId id) const { return collides_[id.value]; }
  // Whether the kind has a collision rule of its own for some kind.
  [[nodiscard]] bool has_collision_rules(KindId id) const { return has_rules_[id.value]; }
  // The kinds paired with this one (itself too, when it is), in kind order.
  [[nodiscard]] std::span<const KindId> partners(KindId id) const { return partners_[id.value]; }

 private:
  std::vector<std::string_view> names_;
  std::vector<KindId> ids_;
  std::vector<KindDef> defs_;         // sized once: entities keep a pointer to their kind's box
  std::vector<CollisionRule> rules_;  // size × size
  std::vector<bool> collides_;
  std::vector<bool> has_rules_;
  std::vector<std::vector<KindId>> partners_;
};

}  // namespace engine
