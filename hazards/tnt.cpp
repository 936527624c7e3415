#include "hazards/tnt.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angle.h"
#include "world/blocks.h"
#include "world/stone.h"

namespace hazards {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

using engine::angle::kDown;
// Drawn over the robot that places it, and the blast over everything in the ground.
constexpr int kChargeLayer = 12;
constexpr int kExplosionLayer = 13;

void create_charge(World&, Entity& charge) {
  charge.anim_speed = kTntAnimSpeed;
  charge.timers[kFuseTimer] = kTntFuse;
}

// The charge never moves by speed: it drops straight onto the first entity
// beneath it, of any kind, and stays where it is while it overlaps one (the
// robot that has just placed it).
void settle_charge(World& w, Entity& charge) {
  charge.gravity = 0;
  charge.vspeed = 0;
  w.move_contact(charge, kDown, 1000, false);
}

// With the terrain: a solid-contact partner, so that nothing solid moves into it.
void stop_charge(World&, Entity& charge, Entity&) { charge.vspeed = 0; }

void charge_timer(World& w, Entity& charge, int timer) {
  if (timer == kFuseTimer) blast(w, charge);
}

void create_explosion(World&, Entity& explosion) {
  explosion.anim_speed = kExplosionAnimSpeed;
  explosion.timers[kExplosionTimer] = kExplosionLife;
}

void explosion_timer(World& w, Entity& explosion, int timer) {
  if (timer == kExplosionTimer) w.destroy(explosion);
}

void burn_robot(World& w, Entity&, Entity&) {
  auto& s = core::state(w);
  s.player_health -= explosion_damage(s.build_level());
}

constexpr engine::Collision kChargeCollisions[] = {
    {.other = Kind::bedrock, .rule = stop_charge},
    {.other = Kind::topdirt, .rule = stop_charge},
    {.other = Kind::dirt_entry, .rule = stop_charge},
    {.other = Kind::dirt, .rule = stop_charge},
    {.other = Kind::dirt10000, .rule = stop_charge},
    {.other = Kind::dirt20000, .rule = stop_charge},
    {.other = Kind::dirt30000, .rule = stop_charge},
    {.other = Kind::dirt40000, .rule = stop_charge},
    {.other = Kind::dirt50000, .rule = stop_charge},
    {.other = Kind::coal, .rule = stop_charge},
    {.other = Kind::copper, .rule = stop_charge},
    {.other = Kind::iron, .rule = stop_charge},
    {.other = Kind::stone, .rule = stop_charge},
    {.other = Kind::gold, .rule = stop_charge},
    {.other = Kind::diamond, .rule = stop_charge},
};
constexpr engine::Collision kExplosionCollisions[] = {
    {.other = Kind::player, .rule = burn_robot},
};

}  // namespace

void blast(World& w, Entity& charge) {
  const double x = charge.x() - kChargeOffsetX;
  const double y = charge.y();
  // Every point is looked up before anything goes.
  std::array<engine::Handle, kBlastPoints.size()> found{};
  for (std::size_t i = 0; i < kBlastPoints.size(); ++i) {
    if (Entity* e = w.at_point(x + kBlastPoints[i].x, y + kBlastPoints[i].y))
      found[i] = e->handle();
  }
  auto& s = core::state(w);
  for (const engine::Handle h : found) {
    Entity* e = w.get(h);
    if (e == nullptr) continue;
    const Kind kind = core::kind_of(e->kind());
    if (!blastable(kind)) continue;
    // The border columns hold the shaft: a blast neither takes nor credits them.
    if (world::border_stone(*e)) continue;
    // Tested afresh for each block: a hold that fills up takes no more. No
    // 0.25 is spent, and coal goes into the hold whatever the energy.
    if (core::cargoHasRoom(s)) s.*world::block_kind(kind)->cargo += 1;
    w.destroy(*e);
  }
  core::play_effect(w, "player_uses_tnt_special", 1.0);
  w.create(Kind::explosion, charge.x() + kExplosionOffset.x, charge.y() + kExplosionOffset.y);
  s.player_energy -= kBlastEnergy;
  w.destroy(charge);
}

void define_tnt_kinds(engine::KindRegistry& registry) {
  registry.define(Kind::tnt, engine::KindDef{
                                 .sprite = "tnt",
                                 .box = {0, 0, 26, 50},
                                 .solid = false,
                                 .layer = kChargeLayer,
                                 .create = create_charge,
                                 .timer = charge_timer,
                                 .update = settle_charge,
                                 .collisions = kChargeCollisions,
                             });
  registry.define(Kind::explosion, engine::KindDef{
                                       .sprite = "explosion",
                                       .box = {0, 0, 150, 150},
                                       .solid = false,
                                       .layer = kExplosionLayer,
                                       .create = create_explosion,
                                       .timer = explosion_timer,
                                       .collisions = kExplosionCollisions,
                                   });
}

}  // namespace hazards
