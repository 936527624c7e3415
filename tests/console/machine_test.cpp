/*
 * Runs scenario scripts through the parser and a Machine against a small world built here, then
 * checks the status, the printed text and what the script left behind. A script goes in as text
 * through `run`, or through `holds` when its expects must pass; the Machine works on the fixture's
 * own world, game state, input, random numbers, sounds and save folder. Many tests then look at
 * those objects directly from C++, so that a script's `set` is not judged by its own `expect`
 * alone. Scripts run one after another in a test share that world and state, while the Machine is
 * new for each run.
 */
#include "app/console/machine.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/console/parser.h"
#include "core/identity.h"

namespace console {
namespace {

// A world of five kinds of its own, so that the console is tested apart from
// the game's rules:
//   player  - its key rule steps 50 px left when Left (37) is pressed
//   block   - solid, fields `hasFallen` and `timer`; the scene "one" builds one at (100, 100)
//   ball    - a 10 x 10 box; created with 3 hp and the sound "boom" at volume 0.5;
//             destroying one adds 1 to player_money
//   button  - its pointer rule adds 1 hp when the pointer goes down on it
//   painter - draws "Hello" and the ball sprite at its position, "Over" at (10, 20)
//             of the overlay
enum class K : std::uint16_t { player, block, ball, button, painter };
// The names stand in the order of K, so that the word `ball` in a script and K::ball in C++ mean
// the same kind.
constexpr std::array<std::string_view, 5> kNames = {"player", "block", "ball", "button", "painter"};
constexpr std::string_view kPlayerFields[] = {"hoverTime"};
// A field's place in this list is its index in `field(i)`: `hasFallen` is 0 and `timer` is 1, and
// the tests read them by these numbers. The name `timer` clashes on purpose with the countdowns in
// `timers`, which scripts reach as `timer[N]`.
constexpr std::string_view kBlockFields[] = {"hasFallen", "timer"};

// The sizes equal the boxes the two kinds get below: 10 x 10 for the ball, 50 x 50 for the block.
constexpr engine::SpriteInfo kSprites[] = {{"ball", 1, 10, 10}, {"block", 1, 50, 50}};
constexpr engine::SoundInfo kSounds[] = {{"boom", false, 0.1}};

// With its 50 px box the block covers 100 to 150 both ways, which is why scripts find it at
// (105,105) and (110,110).
void build_one(engine::World& w) { (void)w.create(K::block, 100, 100); }

// "one" is large enough for entities far outside a 440 x 330 view. "two" builds nothing, so a
// block still counted after entering it would be left over from "one".
const engine::SceneDef kScenes[] = {
    {.name = "one",
     .width = 2000,
     .height = 2000,
     .view = {},
     .speed = 60,
     .build = build_one,
     .after_build = nullptr},
    {.name = "two",
     .width = 440,
     .height = 330,
     .view = {},
     .speed = 60,
     .build = nullptr,
     .after_build = nullptr},
};

engine::KindRegistry fixture_kinds() {
  engine::KindRegistry r(kNames);
  r.define(K::player, {.sprite = "",
                       .box = {0, 0, 50, 50},
                       .key =
                           [](engine::World& w, engine::Entity& e) {
                             // `pressed` holds for the frame in which the key goes down, not while
                             // it is held, so a key kept down for three frames moves the player by
                             // 50 px, not 150.
                             if (w.input().pressed(engine::key::left)) e.set_x(e.x() - 50);
                           },
                       .fields = kPlayerFields});
  r.define(K::block,
           {.sprite = "block", .box = {0, 0, 50, 50}, .solid = true, .fields = kBlockFields});
  // The two rules leave traces a script can read: hp 3 shows that the creation rule ran, one more
  // player_money that the destroy rule did. The destroy rule needs the game state attached to the
  // world, which the fixture's constructor does with `set_user`.
  r.define(K::ball, {.sprite = "ball",
                     .box = {0, 0, 10, 10},
                     .create =
                         [](engine::World& w, engine::Entity& e) {
                           e.hp = 3;
                           w.audio().play("boom", false);
                           w.audio().set_volume("boom", 0.5);
                         },
                     .destroy = [](engine::World& w,
                                   engine::Entity&) { core::state(w).player_money += 1; }});
  // An entity starts with hp 0 and this kind has no creation rule, so hp is simply the number of
  // presses that reached the button.
  r.define(K::button, {.sprite = "",
                       .box = {0, 0, 50, 50},
                       .pointer_pressed = [](engine::World&, engine::Entity& e) { e.hp += 1; }});
  // Draws the same sprite once in the world and once on the overlay, so a test can tell a count of
  // all drawn sprites from a count at a world position.
  r.define(K::painter, {.sprite = "",
                        .box = {0, 0, 50, 50},
                        .draw =
                            [](engine::World& w, engine::Entity& e) {
                              w.paint().text(e.x(), e.y(), "Hello");
                              w.paint().sprite(w.sprite("ball"), 0, e.x(), e.y());
                            },
                        .draw_overlay =
                            [](engine::World& w, engine::Entity&) {
                              w.paint().text(10, 20, "Over");
                              w.paint().sprite(w.sprite("ball"), 0, 0, 0);
                            }});
  return r;
}

// Holds a complete world with its services, ready in scene "one", and the helpers that run a
// script on it. GoogleTest builds a new one for each test, so nothing but the disk could carry
// over, and the folder is named after the test and emptied first.
class MachineTest : public ::testing::Test {
 protected:
  // The comma expression clears what an earlier, broken-off run left in the folder and makes the
  // folder again before the store is given its path. It reads `dir_`, so `dir_` has to be
  // initialized before `storage_`.
  MachineTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("rockbore_machine_test_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        storage_(
            (std::filesystem::remove_all(dir_), std::filesystem::create_directories(dir_), dir_)),
        world_(kinds_, engine::Catalog{kSprites, {}, kSounds}, kScenes,
               engine::Services{.audio = audio_,
                                .storage = storage_,
                                .random = random_,
                                .banner = banner_,
                                .input = input_}) {
    // `core::state(w)` in the ball's destroy rule finds this object, the same one the Machine is
    // given, so rules and script lines work on one player_money.
    world_.set_user(&state_);
    // Overlay points are scaled to the view with this size. The tests reckon with 320 x 240 over a
    // view of 440 x 330, a factor of 1.375 both ways.
    world_.set_overlay_size(kOverlayWidth, kOverlayHeight);
    // Tests therefore begin with one block at (100,100) and no player, ball, button or painter;
    // counts and `none` results in the scripts rely on this.
    world_.enter_scene("one");
  }
  ~MachineTest() override { std::filesystem::remove_all(dir_); }

  // What a run gave back. In these tests the status is 0 when all went well, 1 when a line failed
  // and 2 when a fault stopped the script; failed lines are reported in `out`, the stopping fault
  // in `err`.
  struct Result {
    int status = -1;
    std::string out;
    std::string err;
  };

  // Parses and runs a script against the fixture world; a script that does
  // not parse fails the test.
  Result run(std::string_view text) {
    // The vocabulary comes from the fixture's kinds, catalog and scenes, so the parser knows
    // `ball`, `boom` and `one`. Both the parser and the Machine get `dir_` as the script's folder,
    // which is where `ini copy old.ini` finds its file.
    const Script script =
        parse_script(text, vocabulary_of(kinds_, world_.catalog(), kScenes), {.base_dir = dir_});
    // ADD_FAILURE marks the test as failed without leaving the function, so the script is still
    // run and its output can be seen as well.
    for (const Diagnostic& d : script.errors) ADD_FAILURE() << d.line << ": " << d.message;
    std::ostringstream out;
    std::ostringstream err;
    // A new Machine per call means that sound starts are counted from this script's beginning,
    // while entities, money and files stay as the previous script left them.
    Machine machine({.world = world_,
                     .state = state_,
                     .audio = audio_,
                     .input = input_,
                     .random = random_,
                     .storage = storage_,
                     .script_dir = dir_},
                    out);
    Result r;
    // "t.scn" is only the name put before line numbers in reports; the script comes from memory
    // and no such file is needed.
    r.status = machine.run(script, "t.scn", err);
    r.out = out.str();
    r.err = err.str();
    // Kept in the fixture because the Machine ends with this call. The next run overwrites it, so
    // a test has to check it before running another script.
    passed_ = machine.passed();
    return r;
  }

  // Runs a script whose expects must all hold.
  void holds(std::string_view text) {
    // Beyond status 0 this asks for empty output, so a script given here must not print, and for
    // at least one passed expect, so a script that checks nothing cannot pass unnoticed.
    const Result r = run(text);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_GT(passed_, 0);
  }

  // Call this only for a kind that has an entity in the world: EXPECT_NE records a failure but
  // does not return, and the pointer is dereferenced after it.
  engine::Entity& first(K kind) {
    engine::Entity* e = world_.first(kind);
    EXPECT_NE(e, nullptr);
    return *e;
  }

  // Members are built in this order and destroyed in reverse. The folder has to come before the
  // store that lives in it, and the services and kinds before the world that is given them.
  std::filesystem::path dir_;
  // A fresh state has 150 player_money, the starting point of the sums in the scripts: one
  // destroyed ball makes it 151.
  core::GameState state_;
  engine::RecordingAudio audio_{kSounds};
  engine::Input input_;
  engine::Random random_;
  engine::Banner banner_;
  engine::IniStore storage_;
  engine::KindRegistry kinds_ = fixture_kinds();
  // Last of the objects that depend on each other, so that it is destroyed while its services and
  // kinds still exist.
  engine::World world_;
  int passed_ = 0;
};

// ---------------------------------------------------------------- game state

TEST_F(MachineTest, SetWritesTheGameStateAndItsTables) {
  // The first index of a shop table picks the row and the second the column: [1][0] is the name of
  // row 1, [2][1] whether row 2 is owned, [4][2] the level of row 4. The checks below read the
  // same cells as struct members.
  holds(
      "set player_money 12.5\n"
      "set lastShopView 3\n"
      "set player_shop_robot[1][0] \"Energy Plus\"\n"
      "set player_shop_special[4][2] 7\n"
      "set player_shop_mining[2][1] 1\n"
      "set newDestroyedType coal\n"
      "set newSpecialUsed \"first aid\"\n"
      "expect player_money == 12.5\n"
      "expect player_shop_robot[1][0] == \"Energy Plus\"\n"
      "expect newDestroyedType == coal\n"
      "expect newSpecialUsed == \"first aid\"\n");
  EXPECT_DOUBLE_EQ(state_.player_money, 12.5);
  EXPECT_DOUBLE_EQ(state_.lastShopView, 3);
  EXPECT_EQ(state_.player_shop_robot[1].name, "Energy Plus");
  EXPECT_DOUBLE_EQ(state_.player_shop_special[4].level, 7);
  EXPECT_DOUBLE_EQ(state_.player_shop_mining[2].owned, 1);
  // `coal` is a kind of the game, not of the fixture's world: this variable takes its names from
  // core::Kind, so the word is valid though no coal can be placed here.
  EXPECT_EQ(state_.newDestroyedType, core::Kind::coal);
  EXPECT_EQ(state_.newSpecialUsed, "first aid");

  // `none` empties both values instead of storing the word, and reading an empty one gives `none`
  // back.
  holds("set newDestroyedType none\nset newSpecialUsed none\nexpect newDestroyedType == none\n");
  EXPECT_FALSE(state_.newDestroyedType);
  EXPECT_FALSE(state_.newSpecialUsed);
}

TEST_F(MachineTest, StoredValuesAreCheckedWhenTheyAreGiven) {
  const Result r =
      run("let t \"many\"\nset player_money 3\nset player_money $t\nexpect player_money == 3\n"
          "set player_money 4\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "t.scn:3: 'player_money' takes a number, not 'many'\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(passed_, 1);                     // the refused value was not set
  EXPECT_DOUBLE_EQ(state_.player_money, 4);  // and the script went on
}

TEST_F(MachineTest, LetComputesWithNumbersAndTextsThatReadAsNumbers) {
  // Worked through: b = 7 * 3 = 21, c = 21 - 0.5 = 20.5, d = 20.5 / 2 = 10.25, and e = 12 + 7 =
  // 19, since the text "12" reads as a number. `robot.x` is `none` because no player has been
  // placed.
  holds(
      "let a 7\n"
      "let b $a * 3\n"
      "let c $b - 0.5\n"
      "let d $c / 2\n"
      "let e \"12\" + $a\n"
      "let m player_money\n"
      "let r robot.x\n"
      "expect $b == 21\n"
      "expect $d == 10.25\n"
      "expect $e == 19\n"
      "expect $m == 150\n"
      "expect $r == none\n");
  const Result r = run("let z 0\nlet q 5\nlet q 1 / $z\nexpect $q == 5\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "t.scn:3: expected a divisor other than 0 for $z got 0\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(passed_, 1);  // the failed line stored nothing
}

// ---------------------------------------------------------------- entities

TEST_F(MachineTest, PlaceRemoveAndQueriesRunTheKindsRules) {
  // The ball at (10,20) covers 10 to 20 by 20 to 30, so (15,25) is its centre and (25,25) misses
  // it. Removing it takes the money from 150 to 151, and `removeall` on the next three balls makes
  // 154. `first(ball)` alone reads as 1 or 0 for found or not; with several balls it is the one
  // placed first, at x 0.
  holds(
      "place ball 10 20\n"
      "expect at(15,25) == ball\n"
      "expect at(15,25).hp == 3\n"
      "expect at(15,25).cx == 15\n"
      "expect at(@ball) == ball\n"
      "expect first(ball) == 1\n"
      "expect count(ball) == 1\n"
      "expect at(25,25) == none\n"
      "expect at(25,25).hp == none\n"
      "remove 15 25\n"
      "expect count(ball) == 0\n"
      "expect first(ball) == 0\n"
      "expect first(ball).x == none\n"
      "expect player_money == 151\n"
      "place ball 0 0\n"
      "place ball 500 500\n"
      "place ball @block\n"
      "expect first(ball).x == 0\n"
      "removeall ball\n"
      "expect count(ball) == 0\n"
      "expect player_money == 154\n"
      "expect count(block) == 1\n");
}

TEST_F(MachineTest, EntityFieldsAreReadAndWritten) {
  // Speed and direction are another view of hspeed and vspeed: (3,-4) gives speed 5, and turning
  // to 180 degrees keeps that 5 and makes hspeed -5. No frame runs in this script, so the ball
  // stays where `set` put it, at x 300.
  holds(
      "place ball 10 20\n"
      "set first(block).hasFallen 1\n"
      "set at(110,110).timer[3] 7\n"
      "set first(ball).x 300\n"
      "expect at(305,25) == ball\n"
      "expect at(15,25) == none\n"
      "set first(ball).hspeed 3\n"
      "set first(ball).vspeed -4\n"
      "expect first(ball).speed == 5\n"
      "set first(ball).direction 180\n"
      "expect first(ball).hspeed == -5\n"
      "expect first(ball).vspeed == 0\n"
      "set first(ball).visible 0\n"
      "expect first(ball).visible == 0\n"
      "expect first(block).hasFallen == 1\n");
  // Reading by index from C++ shows that the script's names reached the right slots: `hasFallen`
  // is field 0, and `timer[3]` is countdown 3, not the block's field `timer`.
  EXPECT_DOUBLE_EQ(first(K::block).field(0), 1);
  EXPECT_DOUBLE_EQ(first(K::block).timers[3], 7);
  EXPECT_DOUBLE_EQ(first(K::ball).x(), 300);
  EXPECT_FALSE(first(K::ball).visible);
}

// Scale, motion and gravity of any entity, and a kind's own field named like
// the countdowns: `.timer` is the field, `.timer[N]` the countdown.
TEST_F(MachineTest, EveryEntitysScaleMotionGravityAndOwnTimerField) {
  // Direction 90 points up, where y gets smaller, so speed 4 becomes vspeed -4. The point (15,25)
  // goes on finding the ball after its yscale turns to -1. A countdown nobody has set reads -1, as
  // `timer[0]` shows while `timer[1]` holds 4.
  holds(
      "place ball 10 20\n"
      "set first(ball).xscale 2\n"
      "set at(15,25).yscale -1\n"
      "set first(ball).speed 4\n"
      "set first(ball).direction 90\n"
      "set at(15,25).gravity 0.5\n"
      "expect first(ball).xscale == 2\n"
      "expect at(15,25).yscale == -1\n"
      "expect first(ball).vspeed == -4\n"
      "expect at(15,25).speed == 4\n"
      "expect first(ball).direction == 90\n"
      "expect first(ball).gravity == 0.5\n"
      "set first(block).timer 9\n"
      "set at(110,110).timer[1] 4\n"
      "expect at(110,110).timer == 9\n"
      "expect first(block).timer[1] == 4\n"
      "expect first(block).timer[0] == -1\n");
  EXPECT_DOUBLE_EQ(first(K::ball).xscale, 2);
  EXPECT_DOUBLE_EQ(first(K::ball).yscale, -1);
  EXPECT_DOUBLE_EQ(first(K::ball).gravity, 0.5);
  // Field 1 is the block's own `timer`. It keeps 9 although countdown 1 was set to 4 after it, so
  // the two do not share storage.
  EXPECT_DOUBLE_EQ(first(K::block).field(1), 9);
  EXPECT_DOUBLE_EQ(first(K::block).timers[1], 4);
}

TEST_F(MachineTest, RobotIsTheFirstPlayerAndNoneWithoutOne) {
  // The player at x 500 was placed before the one at 0, and `robot` means the first, for writing
  // as well as for reading.
  holds(
      "expect robot.x == none\n"
      "place player 500 450\n"
      "place player 0 0\n"
      "set robot.hoverTime 4\n"
      "set robot.timer[11] 2\n"
      "expect robot.x == 500\n"
      "expect robot.hoverTime == 4\n");
  EXPECT_DOUBLE_EQ(first(K::player).timers[11], 2);
}

TEST_F(MachineTest, ChangeSwapsTheKindWithOrWithoutItsRules) {
  // A plain `change` runs no rules, so the new ball has hp 0 and the money stays 150. With
  // `events` the old kind's destroy rule and the new kind's creation rule run: ball to block makes
  // 151, block to ball gives hp 3.
  holds(
      "change @block ball\n"
      "expect at(105,105) == ball\n"
      "expect at(105,105).hp == 0\n"  // no creation rule ran
      "expect count(block) == 0\n"
      "change 105 105 block events\n"
      "expect player_money == 151\n"  // the ball's destroy rule ran
      "change 105 105 ball events\n"
      "expect at(105,105).hp == 3\n");
}

TEST_F(MachineTest, FrozenEntitiesAreCountedApart) {
  (void)world_.create(K::ball, 1900, 1900);
  (void)world_.create(K::ball, 10, 10);
  // The ball at (1900,1900) lies outside this rectangle and is frozen. It was created first, so
  // `first(ball).x` giving 10 shows that queries pass over frozen entities.
  world_.deactivate_outside({0, 0, 440, 330}, nullptr);
  holds(
      "expect frozen(ball) == 1\n"
      "expect count(ball) == 1\n"
      "expect first(ball).x == 10\n"
      "expect at(1905,1905) == none\n");
}

// ---------------------------------------------------------------- input and frames

TEST_F(MachineTest, KeyTapIsOnePressInOneFrame) {
  // `key tap` runs a frame by itself, hence one frame right after it and no second step in the
  // next. Holding the key for three frames gives one step more, 450 to 400, and the frames add up
  // to 1 + 1 + 3 + 1 = 6.
  holds(
      "place player 500 500\n"
      "key tap 37\n"
      "expect robot.x == 450\n"
      "expect frames == 1\n"
      "frame\n"
      "expect robot.x == 450\n"
      "key down left\n"
      "frame 3\n"
      "key up left\n"
      "frame\n"
      "expect robot.x == 400\n"
      "expect frames == 6\n");
}

TEST_F(MachineTest, PointerWorldPointsGoThroughTheCurrentView) {
  // With the view's corner at (1000,500) the world point (1125,575) lies 125 right and 75 down in
  // the view, which are the very world coordinates the second button covers.
  world_.view().left = 1000;
  world_.view().top = 500;
  holds(
      "place button 1100 550\n"
      "place button 100 50\n"  // where the point would land if the view were ignored
      "pointer down 1125 575\n"
      "frame\n"
      "pointer up\n"
      "frame\n"
      "expect at(1125,575).hp == 1\n"
      "expect at(125,75).hp == 0\n");
}

// The world point becomes a screen point when the next frame begins: a line
// between that moves the view (here a scene entered afresh, whose view starts
// at the corner) does not move the press off the point.
TEST_F(MachineTest, PointerWorldPointsGoThroughTheViewOfTheFrameThatFollows) {
  // If the point were converted when its line runs, the old view would make it (125,75) on the
  // screen, and after the scene resets the view that spot is the second button. The buttons are
  // placed after `scene one` because entering a scene builds its layout anew.
  world_.view().left = 1000;
  world_.view().top = 500;
  holds(
      "pointer down 1125 575\n"
      "scene one\n"
      "expect view.left == 0\n"
      "place button 1100 550\n"
      "place button 100 50\n"  // where the press would land through the old view
      "frame\n"
      "pointer up\n"
      "frame\n"
      "expect at(1125,575).hp == 1\n"
      "expect at(125,75).hp == 0\n");
}

TEST_F(MachineTest, TouchDrivesKeyRegionsAndPressesTheWorldPointUnderIt) {
  (void)input_.add_region({0, 50, 161, 186}, engine::key::left);
  // One touch has to do two things here: (10,60) lies in the key region, so the player steps from
  // 1500 to 1450, and it also presses the button under its world point. Staying down for a second
  // frame gives no second step.
  world_.view().left = 1000;
  world_.view().top = 500;
  // Overlay (10, 60) lies at world (1000 + 10 * 440 / 320, 500 + 60 * 330 / 240) = (1013.75,
  // 582.5).
  holds(
      "place player 1500 1500\n"
      "place button 1000 550\n"
      "touch down 10 60\n"
      "frame\n"
      "expect robot.x == 1450\n"
      "expect first(button).hp == 1\n"
      "frame\n"
      "touch up\n"
      "frame\n"
      "expect robot.x == 1450\n"
      "touch down 300 10\n"  // outside the region
      "frame\n"
      "expect robot.x == 1450\n");
}

TEST_F(MachineTest, SeedReseedsTheGamesRandomNumbers) {
  // The frames check is there because `holds` wants at least one passed expect. It also shows that
  // seeding runs no frame.
  holds("seed 5\nexpect frames == 0\n");
  // A separate generator with the same seed must give the same next number, which holds only if
  // the script drew none after seeding.
  engine::Random fresh;
  fresh.seed_with(5);
  EXPECT_DOUBLE_EQ(random_.real(1000), fresh.real(1000));
}

TEST_F(MachineTest, SceneEntersTheSceneAndBuildsItsLayout) {
  // Entering "two" drops the block and returning to "one" builds a single new one. Neither runs a
  // frame, so `frames` stays 0.
  holds(
      "expect scene == one\n"
      "scene two\n"
      "expect scene == two\n"
      "expect count(block) == 0\n"
      "scene one\n"
      "expect count(block) == 1\n"
      "expect frames == 0\n");
}

// ---------------------------------------------------------------- drawing and sound

TEST_F(MachineTest, DrawnTextsAndSpritesOfTheLastFrame) {
  // The view reaches from (1000,500) to (1440,830), so the painter and the ball are both inside
  // it. `vx` and `vy` are measured from the view's corner: the text at y 600 has vy 600 - 500 =
  // 100. Before the first frame nothing has been drawn and the count is 0.
  world_.view().left = 1000;
  world_.view().top = 500;
  holds(
      "expect drawn(\"Hello\") == 0\n"
      "place painter 1200 600\n"
      "place ball 1300 700\n"
      "frame\n"
      "expect drawn(\"Hello\") == 1\n"
      "expect drawn(\"Hello\").x == 1200\n"
      "expect drawn(\"Hello\").vy == 100\n"
      // overlay (10, 20) through the view: 1000 + 10 * 440 / 320, 500 + 20 * 330 / 240
      "expect drawn(\"Over\").x == 1013.75\n"
      "expect drawn(\"Over\").y == 527.5\n"
      "expect drawn(\"Over\").vx == 13.75\n"
      "expect drawn(\"Nobody\").x == none\n"
      "expect sprite(\"ball\") == 3\n"  // the painter's world and overlay ones and the ball
      "expect sprite(\"ball\",1200,600) == 1\n"
      "expect sprite(\"ball\",1300,700) == 1\n"
      "expect sprite(\"ball\",0,0) == 0\n");  // overlay sprites have no world position
}

TEST_F(MachineTest, SoundsCountTheirStartsSinceTheScriptBegan) {
  (void)world_.create(K::ball, 0, 0);  // before the script: not counted
  // Placing the ball runs its creation rule, which starts the sound and sets its volume to 0.5.
  // Six frames at the scene's speed of 60 make 0.1 seconds, the length given in kSounds, after
  // which it is no longer playing.
  holds(
      "expect sound(boom).starts == 0\n"
      "place ball 10 10\n"
      "expect sound(boom).starts == 1\n"
      "expect sound(boom).playing == 1\n"
      "expect sound(boom).volume == 0.5\n"
      "frame 6\n"
      "expect sound(boom).playing == 0\n"
      "expect master_volume == 1\n");
}

// ---------------------------------------------------------------- the save file on disk

TEST_F(MachineTest, IniCommandsWorkOnTheFileOnDisk) {
  std::ofstream(dir_ / "old.ini") << "[Player1]\nplayer_money=42\n[Blocks]\n75,225=obj_coal\n";
  // An empty file is enough: `ach_exists` asks whether the file is there, not what it holds.
  std::ofstream(dir_ / std::string(core::kAchievementsFile)) << "";
  // Writing `none` takes a key away, so it reads as `none` afterwards. A key with a comma, such as
  // "75,225", stands in quotes so that it counts as one argument.
  holds(
      "expect save_exists == 0\n"
      "expect ini(Player1,player_money) == none\n"
      "expect save_exists == 0\n"  // reading the file does not make it
      "expect ach_exists == 1\n"
      "ini write Player1 player_money 150\n"
      "ini write Blocks \"75,225\" none\n"
      "ini write Game name \"the robot\"\n"
      "expect save_exists == 1\n"
      "expect ini(Player1,player_money) == 150\n"
      "expect ini(Blocks,\"75,225\") == none\n"
      "expect ini(Game,name) == \"the robot\"\n"
      "ini delete\n"
      "expect save_exists == 0\n"
      "ini copy old.ini\n"
      "expect ini(Player1,player_money) == 42\n"
      "expect ini(\"Blocks\",\"75,225\") == obj_coal\n");
  // The game's own store sees the copied file, not what it read before.
  engine::IniFile f = storage_.open(core::kSaveFile);
  EXPECT_DOUBLE_EQ(f.read_real("Player1", "player_money", 0), 42);
}

TEST_F(MachineTest, IniWriteReachesTheGamesStore) {
  {
    engine::IniFile f = storage_.open(core::kSaveFile);  // the store has parsed it now
    // The default -1 comes back because the save does not exist yet. The same default is used
    // after the script, so a store still working from this earlier read would show -1 instead of
    // 75.
    EXPECT_DOUBLE_EQ(f.read_real("Player1", "player_money", -1), -1);
  }
  holds("ini write Player1 player_money 75\nexpect ini(Player1,player_money) == 75\n");
  engine::IniFile f = storage_.open(core::kSaveFile);
  EXPECT_DOUBLE_EQ(f.read_real("Player1", "player_money", -1), 75);
}

// ---------------------------------------------------------------- output and faults

TEST_F(MachineTest, FailedExpectsAndPrintsAreReported) {
  const Result r =
      run("print player_money\n"
          "expect player_money == 5\n"
          "expect scene != one\n"
          "let w \"x y\"\n"
          "expect newSpecialUsed == $w\n"
          "set player_shop_robot[0][0] \"Build\"\n"
          "print player_shop_robot[0][0]\n"
          "set player_shop_robot[0][0] \"\"\n"
          "print player_shop_robot[0][0]\n"
          "expect player_money >= 150\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "player_money = 150\n"
            "t.scn:2: expected player_money == 5 got 150\n"
            "t.scn:3: expected scene != one got one\n"
            "t.scn:5: expected newSpecialUsed == x y got none\n"
            "player_shop_robot[0][0] = Build\n"
            "player_shop_robot[0][0] = \"\"\n");
  EXPECT_EQ(passed_, 1);
  EXPECT_EQ(r.err, "");
}

// What is missing or cannot serve is seen only while the script runs: a
// missing @KIND or entity, a field the entity found has not, none or a text
// where a number is needed, division by zero. It fails the check of its line,
// like an expect, and the lines after it still run.
TEST_F(MachineTest, NothingWhereSomethingIsNeededFailsItsLineAndTheScriptGoesOn) {
  // `script` is a failing line with whatever it needs before or after it, and `out` is the
  // complete output expected, so a second report from the same script would fail the case.
  struct Case {
    std::string_view script;
    std::string_view out;
  };
  // Many cases get their `none` from `robot.x`, as no player is ever placed. The cases share one
  // world and one input, so they also count on earlier ones leaving no ball and no touch behind.
  // 1e300 is a whole number but far too large for a seed, and is refused like the negative frame
  // count.
  const Case cases[] = {
      {"print at(@ball)", "t.scn:1: expected an active ball for @ball got none\n"},
      {"place ball @ball", "t.scn:1: expected an active ball for @ball got none\n"},
      {"pointer down @ball\nframe", "t.scn:1: expected an active ball for @ball got none\n"},
      {"let n robot.x\nlet m $n + 1", "t.scn:2: expected a number for $n got none\n"},
      {"let n robot.x\nframe $n", "t.scn:2: expected a number for frame got none\n"},
      {"let n robot.x\nplace ball $n 10", "t.scn:2: expected a number for $n got none\n"},
      {"let n robot.x\nset player_money $n",
       "t.scn:2: expected a number for 'player_money' got none\n"},
      {"frame\nremove 5 5", "t.scn:2: expected an active entity at (5, 5) got none\n"},
      {"change 5 5 ball", "t.scn:1: expected an active entity at (5, 5) got none\n"},
      {"set first(ball).x 1", "t.scn:1: expected an entity for 'first(ball).x' got none\n"},
      {"set robot.x 1", "t.scn:1: expected an entity for 'robot.x' got none\n"},
      {"print at(110,110).hoverTime",
       "t.scn:1: expected a kind with the field 'hoverTime' got block\n"},
      {"expect at(110,110).hoverTime == 0",
       "t.scn:1: expected a kind with the field 'hoverTime' got block\n"},
      {"let t \"x\"\nlet u $t * 2", "t.scn:2: expected a number for $t got x\n"},
      {"let t \"x\"\nlet u 2 - $t", "t.scn:2: expected a number for $t got x\n"},
      {"let t \"x\"\nplace ball 10 $t", "t.scn:2: expected a number for $t got x\n"},
      {"let t \"x y\"\npointer down $t 5\nframe", "t.scn:2: expected a number for $t got x y\n"},
      {"let t \"x\"\ntouch down 5 $t\nframe", "t.scn:2: expected a number for $t got x\n"},
      {"let t \"\"\nremove $t 5", "t.scn:2: expected a number for $t got \"\"\n"},
      {"let t \"x\"\nframe $t", "t.scn:2: expected a number for frame got x\n"},
      {"let t -2\nframe $t", "t.scn:2: expected a whole number from 0 up for frame got -2\n"},
      {"let t 1e300\nseed $t", "t.scn:2: expected a whole number from 0 up for seed got 1e+300\n"},
      {"let z 0\nlet q 3 / $z", "t.scn:2: expected a divisor other than 0 for $z got 0\n"},
      {"touch move 1 1", "t.scn:1: expected a touch down for touch move got none\n"},
      {"touch down 1 1\ntouch up\ntouch move 1 1",
       "t.scn:3: expected a touch down for touch move got none\n"},
  };
  for (const Case& c : cases) {
    // Clears the 9 of the case before, which would otherwise satisfy the final checks even if this
    // script stopped early.
    state_.player_money = 0;
    // The two added lines prove that the script went on: the expect is the only one that passes,
    // so `passed_` must be exactly 1, while the status still reports the failed line.
    const Result r = run(std::string(c.script) + "\nset player_money 9\nexpect player_money == 9");
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_EQ(r.out, c.out) << c.script;
    EXPECT_EQ(r.err, "") << c.script;
    EXPECT_EQ(passed_, 1) << c.script;
    EXPECT_EQ(state_.player_money, 9) << "the script stopped: " << c.script;
  }
}

// A save folder that refuses the file is no fault of the script's values: it
// stops the script at its line.
TEST_F(MachineTest, AWriteTheSaveFolderRefusesStopsTheScriptAtItsLine) {
  const std::filesystem::path save = storage_.path_of(core::kSaveFile);
  // A folder with something in it stands at the save's own name, so a file can neither be opened
  // there nor be moved over it.
  std::filesystem::create_directories(save / "in_the_way");
  const Result r =
      run("set player_money 7\nini write Player1 player_money 75\nset player_money 9\n");
  // Status 2 and a message in `err` set this apart from a failed check, which gives status 1, a
  // report in `out` and lets the script go on.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "t.scn:2: error: cannot write " + save.string() + "\n");
  EXPECT_DOUBLE_EQ(state_.player_money, 7);  // the line after it did not run
}

// `ini copy` writes the save as the game does: a link at the save's name is
// replaced, not written through, and the .bak of the save it replaced goes
// with it, so the game reads the copied file.
TEST_F(MachineTest, IniCopyMakesTheFileTheSaveWithoutWritingThroughALink) {
  const std::filesystem::path save = storage_.path_of(core::kSaveFile);
  std::ofstream(dir_ / "old.ini") << "[Player1]\nplayer_money=42\n";
  std::ofstream(dir_ / "outside.txt") << "not the game's";
  std::filesystem::create_symlink(dir_ / "outside.txt", save);
  // The values differ from those of old.ini: reading 1 for the money would mean that the game had
  // taken the old backup instead of the copied file.
  std::ofstream(save.string() + ".bak") << "[Player1]\nplayer_money=1\nplayer_health=5\n";
  holds("ini copy old.ini\nexpect ini(Player1,player_money) == 42\n");
  std::ifstream outside(dir_ / "outside.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "not the game's");
  // `symlink_status` looks at the name itself. Plain `status` would follow a link and report a
  // regular file even if the link were still there.
  EXPECT_EQ(std::filesystem::symlink_status(save).type(), std::filesystem::file_type::regular);
  EXPECT_FALSE(std::filesystem::exists(save.string() + ".bak"));
  EXPECT_DOUBLE_EQ(storage_.open(core::kSaveFile).read_real("Player1", "player_money", 0), 42);
}

}  // namespace
}  // namespace console
