#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/console/console.h"
#include "core/identity.h"

namespace console {
namespace {

// Runs scripts through the program's entry point, against the real game.
class RunScriptTest : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests of this fixture do not share files.
  // Clearing it first removes what an interrupted earlier run may have left, since the destructor
  // would not have run then.
  RunScriptTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("rockbore_run_script_test_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "save");
  }
  ~RunScriptTest() override { std::filesystem::remove_all(dir_); }

  struct Result {
    // Differs from the statuses that the tests expect, which are 0, 1 and 2.
    int status = -1;
    std::string out;
    std::string err;
  };

  Result run(std::string_view text, Options options = {}) {
    const auto script = dir_ / "t.scn";
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before it is run.
    std::ofstream(script) << text;
    // A test that names its own script keeps it, which is how a missing file can be tried;
    // otherwise the text just written is run.
    if (options.script.empty()) options.script = script;
    Result r;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    r.status = run_script(options);
    // Both captures have to be fetched on each run, because GoogleTest allows only one active
    // capture per stream.
    r.out = ::testing::internal::GetCapturedStdout();
    r.err = ::testing::internal::GetCapturedStderr();
    return r;
  }

  [[nodiscard]] bool saved() const {
    return std::filesystem::exists(dir_ / "save" / std::string(core::kSaveFile));
  }

  std::filesystem::path dir_;
};

TEST_F(RunScriptTest, ExitStatusTellsPassFromFail) {
  const Result pass = run("expect scene == menu_main\nframe\nexpect frames == 1\n");
  EXPECT_EQ(pass.status, 0);
  EXPECT_EQ(pass.out, "2 passed, 0 failed\n");

  // The first expect fails and the second is still counted, so a failed check does not end the
  // script. No frame has run yet, hence frames is 0.
  const Result fail = run("expect scene == room_default\nexpect frames == 0\n");
  EXPECT_EQ(fail.status, 1);
  EXPECT_EQ(fail.out, (dir_ / "t.scn").string() +
                          ":1: expected scene == room_default got menu_main\n1 passed, 1 failed\n");
}

// In the game's main menu there is no robot, no TNT and nothing far off the
// screen: those lines fail their checks, the script runs on, and the status is
// that of a failed expect.
TEST_F(RunScriptTest, NothingFoundWhileRunningIsAFailedCheckNotAScriptError) {
  const Result r =
      run("pointer down @tnt\nlet y robot.y\nlet z $y + 1\nremove -500 -500\nlet s scene\n"
          "let d $s / 2\nexpect scene == menu_main\n");
  EXPECT_EQ(r.status, 1);
  const std::string file = (dir_ / "t.scn").string();
  EXPECT_EQ(r.out, file + ":1: expected an active tnt for @tnt got none\n" + file +
                       ":3: expected a number for $y got none\n" + file +
                       ":4: expected an active entity at (-500, -500) got none\n" + file +
                       ":6: expected a number for $s got menu_main\n1 passed, 4 failed\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(RunScriptTest, ScriptErrorsStopEverythingBeforeItRuns) {
  const Result r = run("ini write Player1 player_money 5\nexpect nothing == 1\n",
                       {.script = {}, .seed = 1, .save_dir = dir_ / "save"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, (dir_ / "t.scn").string() + ":2: error: unknown name 'nothing'\n");
  EXPECT_EQ(r.out, "");
  // The first line is valid and would have written a save, so the missing file shows that parsing
  // finishes before anything runs.
  EXPECT_FALSE(saved());  // the first line did not run
}

TEST_F(RunScriptTest, MissingScriptIsOneLineAndStatusTwo) {
  const Result r = run("", {.script = dir_ / "missing.scn", .seed = {}, .save_dir = {}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, (dir_ / "missing.scn").string() +
                       ": error: the script cannot be read: No such file or directory\n");
  EXPECT_EQ(r.out, "");
}

// A device would fill the memory and a FIFO would wait for ever: a script is a
// regular file of a few MiB at most, reached through a link or not.
TEST_F(RunScriptTest, AScriptThatIsNoRegularFileOfASaneSizeIsRefusedBeforeAnythingRuns) {
  const std::filesystem::path fifo = dir_ / "fifo.scn";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::filesystem::path big = dir_ / "big.scn";
  std::ofstream(big) << "frame\n";
  std::filesystem::resize_file(big, (std::uintmax_t{4} << 20) + 1);
  const std::filesystem::path good = dir_ / "good.scn";
  std::ofstream(good) << "ini write Player1 player_money 5\n";
  std::filesystem::create_symlink(good, dir_ / "link.scn");
  struct Case {
    std::filesystem::path script;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"/dev/zero", 2, "the script is a character device, not a regular file"},
      {fifo, 2, "the script is a FIFO, not a regular file"},
      {dir_, 2, "the script is a folder, not a regular file"},
      {big, 2, "the script is larger than 4 MiB"},
      {dir_ / "link.scn", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.string());
    std::filesystem::remove(dir_ / "save" / std::string(core::kSaveFile));
    const Result r = run("", {.script = c.script, .seed = 1, .save_dir = dir_ / "save"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err.empty() ? "" : c.script.string() + ": error: " + c.err + "\n");
    EXPECT_EQ(saved(), c.status == 0);
  }
}

TEST_F(RunScriptTest, SaveDirIsWhereTheGameStores) {
  const Result r = run("ini write Player1 player_money 5\nexpect save_exists == 1\n",
                       {.script = {}, .seed = 1, .save_dir = dir_ / "save"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(saved());

  // A save folder that does not exist yet is made.
  const Result fresh = run("ini write Player1 player_money 5\n",
                           {.script = {}, .seed = 1, .save_dir = dir_ / "new" / "deeper"});
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "new" / "deeper" / std::string(core::kSaveFile)));
}

TEST_F(RunScriptTest, ASaveNameThatIsNoRegularFileIsNoSaveAndIsReported) {
  struct Case {
    std::string_view what;
    // A plain function pointer is enough because the lambdas below capture nothing. They return
    // void, which the ASSERT in the FIFO case needs; if it fails, it leaves only the lambda.
    void (*make)(const std::filesystem::path& save);
    std::string_view said;  // on stderr
    int write_status;       // of an `ini write`: a folder cannot be replaced
  };
  const Case cases[] = {
      {"a folder",
       [](const std::filesystem::path& p) {
         std::filesystem::create_directory(p);
         std::ofstream(p / "inside") << "[Player1]\nplayer_money=5\n";
       },
       "is a folder", 2},
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "is a FIFO", 0},
      {"a link to a save",
       [](const std::filesystem::path& p) {
         std::ofstream(p.parent_path() / "elsewhere.ini") << "[Player1]\nplayer_money=5\n";
         std::filesystem::create_symlink(p.parent_path() / "elsewhere.ini", p);
       },
       "is a symbolic link", 0},
  };
  const auto save = dir_ / "save" / std::string(core::kSaveFile);
  for (const Case& c : cases) {
    // Starts each case with an empty save folder, so that the file, pipe or link of the case
    // before cannot affect it.
    std::filesystem::remove_all(dir_ / "save");
    std::filesystem::create_directories(dir_ / "save");
    c.make(save);
    const Options options{.script = {}, .seed = 1, .save_dir = dir_ / "save"};
    // The folder and link cases hold player_money=5 within reach, so getting none, and then 150 in
    // the new game, shows that nothing was read through them.
    const Result r =
        run("expect save_exists == 0\nexpect ini(Player1,player_money) == none\n"
            "scene room_default\nframe\nexpect player_money == 150\n",
            options);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(save.string() + " " + std::string(c.said)), std::string::npos)
        << c.what << "\n"
        << r.err;
    // Writing replaces it with a file of its own, or is a failure of that
    // line, never an abort; a link is not written through.
    const Result write = run("ini write Player1 player_money 7\n", options);
    EXPECT_EQ(write.status, c.write_status) << c.what << "\n" << write.err;
    // Only the link case creates this file. Its second line is the money entry, after the section
    // header, and must still be 5 and not the 7 just written.
    if (std::filesystem::exists(dir_ / "save" / "elsewhere.ini")) {
      std::ifstream in(dir_ / "save" / "elsewhere.ini");
      std::string first, second;
      std::getline(in, first);
      std::getline(in, second);
      EXPECT_EQ(second, "player_money=5") << c.what;
    }
  }
}

TEST_F(RunScriptTest, WithoutSaveDirEachRunStartsWithNoSave) {
  // The write in the first run would show up in the second if runs without save_dir shared a place
  // for their saves.
  const Result first = run("expect save_exists == 0\nini write Player1 player_money 5\n");
  EXPECT_EQ(first.status, 0) << first.out;
  const Result second = run("expect save_exists == 0\n");
  EXPECT_EQ(second.status, 0) << second.out;
}

TEST_F(RunScriptTest, TheSameSeedGivesTheSameRun) {
  // Ore generation draws from the game's random numbers: count what a fresh
  // world placed, twice with one seed.
  const std::string_view text =
      "scene room_default\nframe 300\nprint count(coal)\nprint count(stone)\nprint count(copper)\n";
  const Result a = run(text, {.script = {}, .seed = 11, .save_dir = {}});
  const Result b = run(text, {.script = {}, .seed = 11, .save_dir = {}});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  // Guards against two runs that agree only because neither printed anything.
  EXPECT_NE(a.out.find("count(coal) = "), std::string::npos);
}

// A script that names no seed plays the same world on every run: that of the
// default seed, and not that of another one.
TEST_F(RunScriptTest, WithoutASeedEveryRunStartsFromTheDefaultOne) {
  const std::string_view text =
      "scene room_default\nframe 300\nprint count(coal)\nprint count(stone)\n"
      "print count(copper)\nprint first(cloud).x\n";
  const Result unseeded = run(text);
  EXPECT_EQ(unseeded.status, 0);
  EXPECT_EQ(unseeded.out, run(text).out);
  EXPECT_EQ(unseeded.out, run(text, {.script = {}, .seed = kDefaultSeed, .save_dir = {}}).out);
  EXPECT_NE(unseeded.out, run(text, {.script = {}, .seed = kDefaultSeed + 1, .save_dir = {}}).out);
  // A seed line still reseeds from where it stands.
  const std::string reseeded = "seed 5\n" + std::string(text);
  EXPECT_EQ(run(reseeded).out, run(reseeded, {.script = {}, .seed = 9, .save_dir = {}}).out);
}

}  // namespace
}  // namespace console
