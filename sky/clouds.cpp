#include "sky/clouds.h"

#include <cmath>

#include "core/game_state.h"
#include "core/kinds.h"

namespace sky {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

// In front of the sky picture, behind the buildings and the ground.
constexpr int kCloudLayer = -9;
constexpr double kSkyHeight = 50;  // clouds come in with their top from y 0 up to 50

// The arguments are drawn in order, x before y, before the cloud's own draws.
void make_cloud(World& w, double x) {
  const double y = w.random().real(kSkyHeight);
  w.create(Kind::cloud, x, y);
}

void create_generator(World& w, Entity& generator) {
  generator.timers[kNewCloudTimer] = 10;
  generator.timers[kWindTimer] = 300;
  auto& s = core::state(w);
  s.cloud_direction = kStartWindDirection;
  s.cloud_speed = kStartWindSpeed;
  // Five to nine clouds across the sky: the count is rounded to a whole number.
  const double count = std::round(5 + w.random().real(4));
  for (int i = 0; i < count; ++i) make_cloud(w, -200 + w.random().real(1250));
}

void generator_timer(World& w, Entity& generator, int timer) {
  auto& s = core::state(w);
  if (timer == kWindTimer) {
    // Left and slightly upward, at anything from a standstill to 0.9 px per frame.
    s.cloud_direction = 165 + w.random().real(15);
    s.cloud_speed = w.random().real(0.9);
    generator.timers[kWindTimer] = 300 + w.random().real(600);
  } else if (timer == kNewCloudTimer) {
    if (w.count(Kind::cloud) < kCloudsWanted) make_cloud(w, kNewCloudX);
    generator.timers[kNewCloudTimer] = 160 + w.random().real(480);
  }
}

void create_cloud(World& w, Entity& cloud) {
  cloud.xscale = 0.25 + w.random().real(0.25);
  cloud.yscale = 0.25 + w.random().real(0.25);
  // Rounding makes the first and the last picture half as likely as the others.
  const double picture = std::round(w.random().real(9));
  randomizer(cloud) = picture;
  cloud.sprite = w.sprite(kCloudSprites[engine::index_of(picture, kCloudSprites.size())]);
  cloud.anim_speed = 1;
}

void update_cloud(World& w, Entity& cloud) {
  if (cloud.x() <= kCloudGoneX + engine::kTolerance) w.destroy(cloud);
  if (w.count(Kind::cloud) > kCloudLimit) w.destroy(cloud);
  // A fresh flutter every frame, even for a cloud just removed: the draws keep
  // their order whatever happened above.
  const auto& s = core::state(w);
  cloud.set_motion(s.cloud_speed + w.random().real(0.1), s.cloud_direction);
}

}  // namespace

void define_cloud_kinds(engine::KindRegistry& registry) {
  // The generator shows nothing and meets nothing: its position, a point near
  // the top of the world, is what the activation pass judges.
  registry.define(Kind::clouds_generator, engine::KindDef{
                                              .sprite = "",
                                              .box = {0, 0, 0, 0},
                                              .create = create_generator,
                                              .timer = generator_timer,
                                          });
  // A cloud is drawn with its sprite and scales; a point box keeps it out of
  // every query, so it never stands in the robot's way or under a tap.
  registry.define(Kind::cloud, engine::KindDef{
                                   .sprite = "",
                                   .box = {0, 0, 0, 0},
                                   .layer = kCloudLayer,
                                   .create = create_cloud,
                                   .update = update_cloud,
                                   .fields = kCloudFields,
                               });
}

}  // namespace sky
