#include "frontend/keys.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/game_state.h"
#include "core/kinds.h"
#include "core/scenes.h"
#include "economy/home.h"
#include "economy/shop.h"
#include "engine/input.h"
#include "engine/world.h"
#include "frontend/sliders.h"
#include "world/blocks.h"

namespace frontend {

namespace {

using core::Kind;
using engine::Entity;
using engine::KeyBinding;
using engine::KeyUse;
using engine::Vec2;
using engine::World;
namespace key = engine::key;
namespace pad = engine::key::pad;

[[nodiscard]] Vec2 centre_of(const Entity& e) {
  const engine::Rect b = e.box();
  return {b.x + b.w / 2, b.y + b.h / 2};
}

// ---- Where the keys act

std::optional<Vec2> on_robot(World& w) {
  const Entity* robot = w.first(Kind::player);
  if (robot == nullptr) return std::nullopt;
  return centre_of(*robot);
}

// The point the tap rule looks at on that side of the robot, while a block
// that taps break is found there: the tap rule itself then makes its gap
// tests, so a key reaches only what a tap reaches. The point lies outside the
// robot's own box, so the press never holds the jetpack.
template <world::TapSide Side>
std::optional<Vec2> dig(World& w) {
  const Entity* robot = w.first(Kind::player);
  if (robot == nullptr) return std::nullopt;
  const world::TapProbe& p = world::tap_probe(Side);
  const Vec2 at{robot->x() + p.dx, robot->y() + p.dy};
  const Entity* block = w.at_point(at.x, at.y);
  if (block == nullptr) return std::nullopt;
  const world::BlockKind* row = world::block_kind(core::kind_of(block->kind()));
  if (row == nullptr || !row->tap) return std::nullopt;
  return at;
}

// The shop building in the sale zone, the home building in the home zone.
std::optional<Vec2> building(World& w) {
  const Entity* robot = w.first(Kind::player);
  if (robot == nullptr) return std::nullopt;
  if (economy::in_sale_zone(robot->x(), robot->y())) {
    if (const Entity* shop = w.first(Kind::shop); shop != nullptr) return centre_of(*shop);
  }
  if (economy::in_home_zone(robot->x(), robot->y())) {
    if (const Entity* home = w.first(Kind::home0); home != nullptr) return centre_of(*home);
  }
  return std::nullopt;
}

// ---- When an alias holds

bool item_screen_open(World& w) {
  return w.count(Kind::shop_in_robot) + w.count(Kind::shop_in_mining) +
             w.count(Kind::shop_in_special) >
         0;
}

bool toolbar_open(World& w) { return w.count(Kind::shop_specials_toolbar) > 0; }

// The game scene has the laser on Space; the menus have none.
bool in_menus(World& w) { return w.scene_index() != core::kSceneGame; }

// While the shop panel is open its close rule hears every key, so the keys
// that stand in for the pointer stay keys there: a press made for the robot
// or a building would otherwise land on the panel's buttons over them.
bool no_shop_panel(World& w) { return w.count(Kind::shop_in) == 0; }

// ---- The sliders

// One step of 1/8 along the slider, through the sliders' own rules: the
// pointer drags the knob along the track to its new place, lets go, and
// presses the knob there. A press left of the floor drops a slider to silence,
// so a step up from there goes on to the first step a press keeps.
engine::Gesture step_slider(World& w, Entity& track, int direction) {
  const Slider& s = slider_of(track.kind());
  constexpr double kSteps = 8;
  const double now = core::state(w).*s.volume * kSteps;
  double step = direction > 0 ? std::floor(now + 1e-6) + 1 : std::ceil(now - 1e-6) - 1;
  if (direction > 0 && knob_x_for(step / kSteps) < kKnobFloor) step += 1;
  step = std::clamp(step, 0.0, kSteps);
  const Vec2 at{knob_x_for(step / kSteps), s.row + track.box().h / 2};
  return {.steps = {engine::PointerStep{at, true}, engine::PointerStep{at, false},
                    engine::PointerStep{at, true}, engine::PointerStep{at, false}},
          .count = 4};
}

// In the order the focus moves; each scene has its own few.
constexpr std::array kFocusables = {
    engine::Focusable{Kind::menu_main_play},
    engine::Focusable{Kind::menu_main_options},
    engine::Focusable{Kind::menu_main_abandon},
    engine::Focusable{Kind::menu_main_exit},
    engine::Focusable{Kind::menu_options_music_toggle, step_slider},
    engine::Focusable{Kind::menu_options_sound_toggle, step_slider},
    engine::Focusable{Kind::menu_options_resume},
    engine::Focusable{Kind::menu_options_returnToMenu},
    engine::Focusable{Kind::shop_robot},
    engine::Focusable{Kind::shop_mining},
    engine::Focusable{Kind::shop_special},
    engine::Focusable{Kind::shop_backout},
};

// A two-pixel yellow frame just outside the focused entity's box; none while
// a loading cover hides the scene.
void draw_focus(World& w, Entity& e) {
  if (w.count(Kind::loading_background) > 0) return;
  constexpr engine::Color kYellow = 0x00ffff;
  const engine::Rect b = e.box();
  for (double d : {2.0, 3.0}) {
    w.paint().rect(b.x - d, b.y - d, b.right() + d, b.bottom() + d, kYellow, true);
  }
}

constexpr KeyBinding alias(int code, int to, engine::WhenRule when = nullptr) {
  return {.code = code, .use = KeyUse::alias, .alias = to, .when = when};
}
constexpr KeyBinding use(int code, KeyUse u) { return {.code = code, .use = u}; }
constexpr KeyBinding at(int code, KeyUse u, engine::WhereRule where) {
  return {.code = code, .use = u, .when = no_shop_panel, .where = where};
}

// For each key, the first entry that applies wins; a key none applies to
// reaches the rules as itself. Order matters where a key has several.
constexpr std::array kBindings = {
    // The focus over the buttons on screen. Shift is taken while a button can
    // be focused, so that Shift+Tab does not count as a key of its own.
    KeyBinding{.code = key::tab, .use = KeyUse::focus_previous, .shifted = true},
    use(key::tab, KeyUse::focus_next),
    use(key::lshift, KeyUse::focus_modifier),
    use(key::rshift, KeyUse::focus_modifier),
    use(key::enter, KeyUse::focus_press),
    // In the menus Space presses the focus once it shows; in the game it is
    // always the laser, and Return presses the focus there.
    KeyBinding{.code = key::space,
               .use = KeyUse::focus_press,
               .when = in_menus,
               .shown_focus = true},
    use(key::left, KeyUse::focus_lower),
    use(key::right, KeyUse::focus_raise),

    // The robot: Up is the pointer held on it, W A S D a tap beside it, E a
    // tap on the building it stands at; none of them while the shop panel is open.
    at(key::up, KeyUse::hold, on_robot),
    at(key::letter('W'), KeyUse::press, dig<world::TapSide::over>),
    at(key::letter('A'), KeyUse::press, dig<world::TapSide::left>),
    at(key::letter('S'), KeyUse::press, dig<world::TapSide::under>),
    at(key::letter('D'), KeyUse::press, dig<world::TapSide::right>),
    at(key::letter('E'), KeyUse::press, building),

    // Laptops: the main row's + and - are the keypad's, Return buys on an
    // item screen, and the digits use the specials.
    alias(key::oem_plus, key::add),
    alias(key::oem_minus, key::subtract),
    alias(key::enter, key::insert, item_screen_open),
    alias('1', key::numpad1, toolbar_open),
    alias('2', key::numpad1 + 1, toolbar_open),
    alias('3', key::numpad1 + 2, toolbar_open),
    alias('4', key::numpad1 + 3, toolbar_open),
    alias('5', key::numpad1 + 4, toolbar_open),

    // The gamepad. The shoulders and the D-pad's up and down move the focus,
    // A presses it; while the toolbar is open the D-pad and the right trigger
    // use the specials.
    use(pad::left_shoulder, KeyUse::focus_previous),
    use(pad::right_shoulder, KeyUse::focus_next),
    alias(pad::dpad_left, key::numpad1, toolbar_open),
    alias(pad::dpad_up, key::numpad1 + 1, toolbar_open),
    alias(pad::dpad_right, key::numpad1 + 2, toolbar_open),
    alias(pad::dpad_down, key::numpad1 + 3, toolbar_open),
    alias(pad::right_trigger, key::numpad1 + 4, toolbar_open),
    use(pad::dpad_up, KeyUse::focus_previous),
    use(pad::dpad_down, KeyUse::focus_next),
    use(pad::a, KeyUse::focus_press),
    use(pad::dpad_left, KeyUse::focus_lower),
    use(pad::dpad_right, KeyUse::focus_raise),
    // On an item screen: the D-pad goes through the items, A buys.
    alias(pad::dpad_left, key::subtract, item_screen_open),
    alias(pad::dpad_right, key::add, item_screen_open),
    alias(pad::a, key::insert, item_screen_open),
    // In play: the D-pad and the left stick step and turn, B flies, the right
    // stick digs, A uses the building, X fires (the toolbar open or not), Y
    // opens the specials, Start pauses.
    alias(pad::dpad_left, key::left),
    alias(pad::dpad_right, key::right),
    alias(pad::left_stick_left, key::left),
    alias(pad::left_stick_right, key::right),
    at(pad::b, KeyUse::hold, on_robot),
    at(pad::right_stick_up, KeyUse::press, dig<world::TapSide::over>),
    at(pad::right_stick_left, KeyUse::press, dig<world::TapSide::left>),
    at(pad::right_stick_down, KeyUse::press, dig<world::TapSide::under>),
    at(pad::right_stick_right, KeyUse::press, dig<world::TapSide::right>),
    at(pad::a, KeyUse::press, building),
    alias(pad::x, key::space),
    alias(pad::y, key::letter('M')),
    alias(pad::start, key::escape),
};

constexpr engine::KeyLayerDef kKeyLayer{
    .bindings = kBindings, .focusables = kFocusables, .draw_focus = draw_focus};

}  // namespace

const engine::KeyLayerDef& key_layer() { return kKeyLayer; }

}  // namespace frontend
