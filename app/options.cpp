/*
 * Turns the argument list into filled options or a single error line. One pass goes from left to
 * right, with small helpers that take the value after an option and word a refusal, and it ends at
 * the first error. Options are checked against each other only after that pass, so their order on
 * the command line does not matter there. The error has to be looked at first, because the options
 * may be half filled when it is set.
 */
#include "app/options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "core/registry.h"

namespace app {

namespace {

// The whole text must be the number: "2x" stops at the x and fails, as do an empty text, a leading
// space or a plus sign. A number too large for T is an error too, not a wrapped value.
template <typename T>
bool parse_number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// Joins the names into a phrase for messages: three scenes a, b and c give "a, b or c".
std::string scene_names() {
  std::string names;
  const auto scenes = core::scenes();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (i > 0) names += i + 1 == scenes.size() ? " or " : ", ";
    names += scenes[i].name;
  }
  return names;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

bool known_scene(std::string_view name) {
  for (const engine::SceneDef& s : core::scenes()) {
    if (s.name == name) return true;
  }
  return false;
}

Parsed parse_options(std::span<const char* const> args) {
  Parsed r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string_view arg = args[i];
    // The value after an option; a missing one is reported by the caller's text.
    const auto value = [&](const char* wants) -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) {
        r.error = std::string(arg) + " needs " + wants;
        return std::nullopt;
      }
      // Moving i on uses up the value, so the loop does not read it as an option. A value that
      // looks like an option is still taken as the value: "--scene --help" refuses '--help' as a
      // scene.
      return std::string_view(args[++i]);
    };
    const auto refuse = [&](std::string_view takes, std::string_view got) {
      r.error = std::string(arg) + " takes " + std::string(takes) + ", not " + quoted(got);
    };
    // A file or folder after the option: never empty.
    const auto path = [&](const char* takes) -> std::optional<std::filesystem::path> {
      const auto v = value(takes);
      if (v && v->empty()) refuse(takes, *v);
      if (!v || !r.error.empty()) return std::nullopt;
      return std::filesystem::path(*v);
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--windowed") {
      // Both window options set the same flag, so the last one given wins.
      o.fullscreen = false;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--scale") {
      const std::string takes =
          "a whole number from " + std::to_string(kMinScale) + " to " + std::to_string(kMaxScale);
      const auto v = value(takes.c_str());
      // The number is written straight into o.scale, so after "--scale 17" the 17 stays there
      // beside the error.
      if (v && (!parse_number(*v, o.scale) || o.scale < kMinScale || o.scale > kMaxScale)) {
        refuse(takes, *v);
      }
    } else if (arg == "--scene") {
      const std::string takes = scene_names();
      const auto v = value(takes.c_str());
      if (v && !known_scene(*v)) refuse(takes, *v);
      if (v && r.error.empty()) {
        o.scene = *v;
        // The scene has a default, so its text cannot show whether the option was given; the check
        // against --replay needs this flag.
        o.scene_given = true;
      }
    } else if (arg == "--seed") {
      constexpr const char* kTakes = "a whole number from 0 to 18446744073709551615";
      std::uint64_t seed = 0;
      const auto v = value(kTakes);
      if (v && !parse_number(*v, seed)) refuse(kTakes, *v);
      if (v && r.error.empty()) o.seed = seed;
    } else if (arg == "--save-dir") {
      if (const auto v = path("a folder")) o.save_dir = *v;
    } else if (arg == "--script") {
      o.script = path("a script file");
    } else if (arg == "--record") {
      o.record = path("a file to record into");
    } else if (arg == "--replay") {
      o.replay = path("a replay file");
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--rehash") {
      o.rehash = path("a file to write the replay with new hashes into");
    } else {
      r.error = "unknown option " + quoted(arg);
    }
  }
  if (!r.error.empty()) return r;
  // A replay brings its own seed, scene and save files, and plays no script.
  if (o.replay) {
    // The first clash in the order of this table is the one reported.
    const std::pair<bool, const char*> clashes[] = {
        {o.seed.has_value(), "--seed"},      {o.scene_given, "--scene"},
        {!o.save_dir.empty(), "--save-dir"}, {o.script.has_value(), "--script"},
        {o.record.has_value(), "--record"},
    };
    for (const auto& [given, name] : clashes) {
      if (given) {
        r.error = std::string(
                      "--replay takes the seed, scene and save files from the recording, "
                      "so it cannot go with ") +
                  name;
        return r;
      }
    }
  }
  // A later test here replaces the message of an earlier one: --headless and --rehash without
  // --replay report only --rehash.
  if (o.headless && !o.replay) r.error = "--headless needs --replay FILE";
  if (o.rehash && !o.replay) r.error = "--rehash needs --replay FILE";
  if (o.record && o.script) r.error = "--record records a game played in a window, not a script";
  return r;
}

}  // namespace app
