/*
 * Feeds the state record into a hasher under named groups, number fields first, then the three
 * shop tables and the two optional fields, and hands the same hasher on to the world.
 */
#include "core/state_hash.h"

#include <cstdio>

#include "core/game_state.h"

namespace core {

namespace {

template <std::size_t N>
void add_table(engine::StateHasher& h, std::string_view name, const std::array<ShopRow, N>& rows) {
  h.group(name);
  for (const ShopRow& r : rows) {
    h.add(std::string_view(r.name));
    h.add(r.owned);
    h.add(r.level);
  }
}

}  // namespace

void hash_game(engine::World& w, engine::StateHasher& h) {
  const GameState& s = state(w);
  for (const NumberField& f : kNumberFields) {
    h.group(f.name);
    h.add(s.*f.member);
  }
  add_table(h, "player_shop_robot", s.player_shop_robot);
  add_table(h, "player_shop_mining", s.player_shop_mining);
  add_table(h, "player_shop_special", s.player_shop_special);
  h.group("newDestroyedType");
  // The presence flag goes in before the value, so an empty field differs from one holding the
  // kind numbered 0.
  h.add(s.newDestroyedType.has_value());
  if (s.newDestroyedType) h.add(static_cast<int>(*s.newDestroyedType));
  h.group("newSpecialUsed");
  h.add(s.newSpecialUsed.has_value());
  if (s.newSpecialUsed) h.add(std::string_view(*s.newSpecialUsed));
  engine::hash_world(w, h);
}

std::uint64_t state_hash(engine::World& w) {
  engine::StateHasher h;
  hash_game(w, h);
  return h.total();
}

std::string hash_text(std::uint64_t hash) {
  char text[20];
  // Padded with zeros: 255 gives #00000000000000ff, 17 characters that fit in 20 with the
  // terminator.
  std::snprintf(text, sizeof text, "#%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace core
