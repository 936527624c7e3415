#include "engine/kind.h"

namespace engine {

namespace {

// A kind that was never defined: no rules, no sprite, a point box.
KindDef undefined_kind() {
  KindDef def;
  def.box = {0, 0, 0, 0};
  return def;
}

}  // namespace

KindRegistry::KindRegistry(std::span<const std::string_view> names)
    : names_(names.begin(), names.end()),
      defs_(names.size(), undefined_kind()),
      rules_(names.size() * names.size(), nullptr),
      collides_(names.size(), false),
      has_rules_(names.size(), false),
      partners_(names.size()) {
  ids_.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) ids_.emplace_back(static_cast<std::uint16_t>(i));
}

void KindRegistry::define(KindId id, const KindDef& def) {
  const std::size_t n = defs_.size();
  if (id.value >= n) return;
  defs_[id.value] = def;
  // Redefining a kind replaces its whole row of collision rules.
  for (std::size_t other = 0; other < n; ++other) rules_[id.value * n + other] = nullptr;
  for (const Collision& c : def.collisions) {
    if (c.other.value < n) rules_[id.value * n + c.other.value] = c.rule;
  }
  // A kind takes part when it has a rule for some kind or some kind has one for it.
  for (std::size_t a = 0; a < n; ++a) {
    bool own = false;
    bool any = false;
    for (std::size_t b = 0; b < n; ++b) {
      own = own || rules_[a * n + b] != nullptr;
      any = any || rules_[a * n + b] != nullptr || rules_[b * n + a] != nullptr;
    }
    has_rules_[a] = own;
    collides_[a] = any;
    partners_[a].clear();
    for (std::size_t b = 0; b < n; ++b) {
      if (rules_[a * n + b] != nullptr || rules_[b * n + a] != nullptr) {
        partners_[a].push_back(ids_[b]);
      }
    }
  }
}

const KindId* KindRegistry::find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return &ids_[i];
  }
  return nullptr;
}

}  // namespace engine
