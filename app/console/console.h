// The scenario console: runs a script of frames, inputs and checks against the
// real game without a window or an audio device (`rockbore --script FILE`).
//
// Beyond the commands and names every script may use, the console takes:
//   - key names for codes: `key tap left`, `key down M` (a single letter is its
//     own key), any escape space left up right down insert add subtract rshift
//     numpad1..numpad5;
//   - `touch move OX OY` to slide a touch that is down;
//   - `at(@KIND)` and `$NAME` coordinates inside names: `at($x,225).hp`;
//   - a name on the right of `expect` and `set`: `expect robot.x == first(shop).x`
//     (a bare word that is no name is a text: `expect scene == menu_main`);
//   - the text "none", as the save file writes an empty cell, equals `none`;
//   - entity fields beyond the listed ones: gravity_direction, anim_speed,
//     xscale, yscale, alpha, and read-only xprevious, yprevious.
// A script's `sound(NAME).starts` counts from its first line: starts made while
// the first scene was entered are not counted. What shows only while the script
// runs fails the check of its line (exit 1) and the script goes on: `@KIND` with
// no active KIND; `remove`, `change` or `set` of an entity's field with nothing
// there, or a field the entity found has not; `touch move` with no touch down;
// `none` or a text where a number is needed; division by zero. Such a line
// never silently does nothing: a check that did would hide the fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace console {

// The seed a run starts from when neither --seed nor a `seed` line gives one,
// so that every script plays the same world on every run.
inline constexpr std::uint64_t kDefaultSeed = 1;

struct Options {
  std::filesystem::path script;
  std::optional<std::uint64_t> seed;  // none: kDefaultSeed
  std::filesystem::path save_dir;  // empty: a fresh temporary folder, removed at exit
};

// Returns the exit status: 0 when every expect held, 1 when one failed, 2 for a script error.
int run_script(const Options& options);

}  // namespace console
