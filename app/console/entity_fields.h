// The fields every entity has, by the names scripts use for them
// (`at(X,Y).hp`, `first(coal).x`, `robot.vspeed`). Timers (`timer[N]`) and
// the kind's own fields (KindDef::fields) are looked up apart from these.
#pragma once

#include <optional>
#include <string_view>

#include "engine/entity.h"

namespace console {

// One row of the table below: a field's name with the functions that read and write it. Plain
// function pointers are enough because the lambdas capture nothing. Values pass as doubles
// whatever the field is, so visible reads as 1 or 0 and any nonzero number sets it.
struct CommonField {
  std::string_view name;
  // Computed from the entity at each call, never cached: with a box at x 100 and width 30, cx
  // gives 115.
  double (*get)(const engine::Entity&);
  // Machine::write_field calls this pointer without testing it, so a name with a null setter (cx,
  // cy, xprevious, yprevious) has to be refused before that call.
  void (*set)(engine::Entity&, double);  // nullptr: read only
};

// x and y go through set_position so that the world's grid follows;
// speed and direction are the polar form of hspeed and vspeed.
inline constexpr CommonField kCommonFields[] = {
    {"x", [](const engine::Entity& e) { return e.x(); },
     [](engine::Entity& e, double v) { e.set_position(v, e.y()); }},
    {"y", [](const engine::Entity& e) { return e.y(); },
     [](engine::Entity& e, double v) { e.set_position(e.x(), v); }},
    {"cx", [](const engine::Entity& e) { return e.box().x + e.box().w / 2; }, nullptr},
    {"cy", [](const engine::Entity& e) { return e.box().y + e.box().h / 2; }, nullptr},
    {"hp", [](const engine::Entity& e) { return e.hp; },
     [](engine::Entity& e, double v) { e.hp = v; }},
    {"hp_max", [](const engine::Entity& e) { return e.hp_max; },
     [](engine::Entity& e, double v) { e.hp_max = v; }},
    {"frame", [](const engine::Entity& e) { return e.frame; },
     [](engine::Entity& e, double v) { e.frame = v; }},
    {"visible", [](const engine::Entity& e) { return e.visible ? 1.0 : 0.0; },
     [](engine::Entity& e, double v) { e.visible = v != 0; }},
    {"hspeed", [](const engine::Entity& e) { return e.hspeed; },
     [](engine::Entity& e, double v) { e.hspeed = v; }},
    {"vspeed", [](const engine::Entity& e) { return e.vspeed; },
     [](engine::Entity& e, double v) { e.vspeed = v; }},
    {"speed", [](const engine::Entity& e) { return e.speed(); },
     [](engine::Entity& e, double v) { e.set_speed(v); }},
    {"direction", [](const engine::Entity& e) { return e.direction(); },
     [](engine::Entity& e, double v) { e.set_direction(v); }},
    {"gravity", [](const engine::Entity& e) { return e.gravity; },
     [](engine::Entity& e, double v) { e.gravity = v; }},
    {"gravity_direction", [](const engine::Entity& e) { return e.gravity_direction; },
     [](engine::Entity& e, double v) { e.gravity_direction = v; }},
    {"friction", [](const engine::Entity& e) { return e.friction; },
     [](engine::Entity& e, double v) { e.friction = v; }},
    {"anim_speed", [](const engine::Entity& e) { return e.anim_speed; },
     [](engine::Entity& e, double v) { e.anim_speed = v; }},
    {"xscale", [](const engine::Entity& e) { return e.xscale; },
     [](engine::Entity& e, double v) { e.xscale = v; }},
    {"yscale", [](const engine::Entity& e) { return e.yscale; },
     [](engine::Entity& e, double v) { e.yscale = v; }},
    {"alpha", [](const engine::Entity& e) { return e.alpha; },
     [](engine::Entity& e, double v) { e.alpha = v; }},
    {"xprevious", [](const engine::Entity& e) { return e.xprevious(); }, nullptr},
    {"yprevious", [](const engine::Entity& e) { return e.yprevious(); }, nullptr},
};

// Finds a field's row in kCommonFields, the number by which Machine::read_field and write_field
// index the table: "x" gives 0 and "hp" gives 4. Reordering rows is harmless as long as the index
// is always obtained here and not written down elsewhere. The match is exact, case included.
[[nodiscard]] constexpr std::optional<int> common_field(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kCommonFields)); ++i) {
    if (kCommonFields[i].name == name) return i;
  }
  // Not an error in itself: the name may still be a timer or one of a kind's own fields.
  return std::nullopt;
}

}  // namespace console
