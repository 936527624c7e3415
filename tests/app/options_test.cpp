// The command line: good options set what they name; a wrong one is refused
// with a line that names the option and what it takes.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// Gives the braced lists in the tests a concrete vector type, so `parse({})` is an empty command
// line. The lists start at the first option, with no program name before it.
Parsed parse(const std::vector<const char*>& args) { return parse_options(args); }

TEST(Options, GoodOptionsSetWhatTheyName) {
  // The scale and the seed are each the largest value accepted: 16, and 2^64 - 1, which would not
  // fit a signed 64-bit integer.
  const Parsed p = parse({"--fullscreen", "--scale", "16", "--scene", "room_default", "--seed",
                          "18446744073709551615", "--save-dir", "saves", "--script", "a.scn"});
  // Stops the test here on a refusal, since the option values mean little once parsing has failed.
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_EQ(p.options.scale, 16);
  EXPECT_EQ(p.options.scene, "room_default");
  EXPECT_EQ(p.options.seed, 18446744073709551615u);
  EXPECT_EQ(p.options.save_dir, "saves");
  EXPECT_EQ(p.options.script, "a.scn");

  // With no arguments the seed and script stay empty optionals, so a seed left out can be told
  // from `--seed 0`.
  const Parsed defaults = parse({});
  ASSERT_EQ(defaults.error, "");
  EXPECT_FALSE(defaults.options.fullscreen);
  EXPECT_EQ(defaults.options.scale, 2);
  EXPECT_EQ(defaults.options.scene, "menu_main");
  EXPECT_FALSE(defaults.options.seed.has_value());
  EXPECT_FALSE(defaults.options.script.has_value());
  // The lower end of the scale's range; 16 above is the upper one.
  EXPECT_EQ(parse({"--scale", "1", "--windowed"}).options.scale, 1);

  // Recording goes together with a seed and a scene, both of which a replay refuses in the next
  // test.
  const Parsed record = parse({"--record", "run.rbr", "--seed", "4", "--scene", "room_default"});
  ASSERT_EQ(record.error, "");
  EXPECT_EQ(record.options.record, "run.rbr");
  const Parsed replay = parse({"--replay", "run.rbr", "--headless", "--scale", "3"});
  ASSERT_EQ(replay.error, "");
  EXPECT_EQ(replay.options.replay, "run.rbr");
  EXPECT_TRUE(replay.options.headless);
}

// `args` must hold at least one entry, because the loop below prints the first one when a case
// fails.
struct BadCase {
  std::vector<const char*> args;
  std::string error;
};

TEST(Options, AWrongOptionIsNamedWithWhatItTakes) {
  const std::string clash =
      "--replay takes the seed, scene and save files from the recording, so it cannot go with ";
  // A missing value reads "needs", a bad one "takes ... not"; an empty string counts as bad, not
  // missing. Messages are compared whole, so any rewording must be repeated here.
  const BadCase cases[] = {
      {{"--scale", "99"}, "--scale takes a whole number from 1 to 16, not '99'"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 16, not '0'"},
      {{"--scale", "2x"}, "--scale takes a whole number from 1 to 16, not '2x'"},
      {{"--scale"}, "--scale needs a whole number from 1 to 16"},
      {{"--scene", "cave"}, "--scene takes menu_main, menu_options or room_default, not 'cave'"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--save-dir", ""}, "--save-dir takes a folder, not ''"},
      {{"--script"}, "--script needs a script file"},
      {{"--windowed", "--bogus"}, "unknown option '--bogus'"},
      {{"--record"}, "--record needs a file to record into"},
      {{"--replay", ""}, "--replay takes a replay file, not ''"},
      {{"--headless"}, "--headless needs --replay FILE"},
      {{"--rehash", "out.rbr"}, "--rehash needs --replay FILE"},
      {{"--record", "a.rbr", "--script", "a.scn"},
       "--record records a game played in a window, not a script"},
      // A replay brings its own seed, scene and saves: nothing may set them apart from it.
      {{"--replay", "a.rbr", "--seed", "3"}, clash + "--seed"},
      {{"--scene", "room_default", "--replay", "a.rbr"}, clash + "--scene"},
      {{"--replay", "a.rbr", "--save-dir", "s"}, clash + "--save-dir"},
      {{"--replay", "a.rbr", "--record", "b.rbr"}, clash + "--record"},
      // The first wrong option is the one reported.
      {{"-x", "--scale", "99"}, "unknown option '-x'"},
  };
  // EXPECT lets the remaining cases run after a mismatch.
  for (const BadCase& c : cases) EXPECT_EQ(parse(c.args).error, c.error) << c.args.front();
}

}  // namespace
}  // namespace app
