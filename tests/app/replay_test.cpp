// Replays: the file keeps every input call exactly (bit patterns, order, the
// frame it came before), the reader refuses what it cannot play with a reason
// and never misreads it, and a recorded run plays back to the same hashes,
// while one changed input diverges at the first check after it.
#include "app/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/console/temp_folder.h"
#include "assets/catalog.h"
#include "core/identity.h"
#include "core/session.h"
#include "core/state_hash.h"
#include "engine/bits.h"
#include "engine/headless/recording_audio.h"

namespace app {
namespace {

namespace replay = engine::replay;
using Op = engine::InputCall::Op;

// One call into the input, made when the world had run `frame` frames.
struct Step {
  std::uint64_t frame;
  engine::InputCall call;
};

// A short game in the game scene, fed as a window feeds it: keys with and
// without codes, a quick tap within one frame, mouse moves, a finger that
// moves, a controller's button let go with everything when it goes away.
const std::vector<Step> kGame = {
    {10, {Op::key_down, 39, {}}},
    {12, {Op::key_up, 39, {}}},
    {40, {Op::touch_down, engine::Input::kMouse, {0.56, 0.7}}},
    {40, {Op::touch_up, engine::Input::kMouse, {}}},
    {70, {Op::key_down, 37, {}}},
    {70, {Op::key_up, 37, {}}},
    {100, {Op::uncoded_down, 300, {}}},
    {105, {Op::uncoded_up, 300, {}}},
    {130, {Op::hover, 0, {0.25, 0.5}}},
    {130, {Op::hover, 0, {0.3, 0.5}}},
    {131, {Op::hover, 0, {0.3, 0.55}}},
    {150, {Op::key_down, 195, {}}},
    {160, {Op::release_all, 0, {}}},
    {200, {Op::touch_down, 7, {0.5, 0.4}}},
    {201, {Op::touch_move, 7, {0.52, 0.4}}},
    {230, {Op::touch_up, 7, {}}},
    {250, {Op::key_down, 84, {}}},
    {280, {Op::key_up, 84, {}}},
};
constexpr std::uint64_t kFrames = 300;
constexpr std::uint64_t kSeed = 5;

struct Recorded {
  std::string bytes;
  std::uint64_t hash = 0;
};

// Plays kGame-like steps into a session started in the game scene, recording it.
Recorded record(const std::filesystem::path& save_dir, const std::vector<Step>& steps,
                std::uint64_t frames = kFrames) {
  engine::RecordingAudio audio(assets::kSounds);
  core::Session session(audio, {.save_dir = save_dir, .seed = kSeed});
  engine::World& w = session.world();
  const replay::Setup setup{.seed = kSeed,
                            .scene = "room_default",
                            .args = {"--scene", "room_default"},
                            .groups = static_cast<std::uint32_t>(group_names(w).size())};
  auto out = std::make_unique<std::ostringstream>();
  std::ostringstream* bytes = out.get();
  Recorder recorder(w, std::move(out), setup, read_start_files(save_dir));
  session.input().set_observer(&recorder);
  session.start_program("room_default");
  std::size_t next = 0;
  while (w.frames() < frames) {
    for (; next < steps.size() && steps[next].frame == w.frames(); ++next) {
      session.input().apply(steps[next].call);
    }
    w.frame();
    recorder.after_frame();
  }
  EXPECT_TRUE(recorder.finish());
  return {bytes->str(), core::state_hash(w)};
}

std::string write(const replay::Replay& r) {
  std::ostringstream out;
  EXPECT_TRUE(replay::write(out, r));
  return out.str();
}

replay::Replay parsed(const std::string& bytes) {
  replay::ReadResult r = replay::parse(bytes);
  EXPECT_EQ(r.error, "");
  return r.replay.value_or(replay::Replay{});
}

std::filesystem::path put(const std::filesystem::path& folder, const std::string& name,
                          const std::string& bytes) {
  std::ofstream(folder / name, std::ios::binary) << bytes;
  return folder / name;
}

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};
Outcome play(const std::filesystem::path& file) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = replay_headless(file, out, err);
  return {status, out.str(), err.str()};
}

class Replays : public ::testing::Test {
 protected:
  console::TempFolder saves;
  console::TempFolder files;
};

TEST_F(Replays, ARecordedRunPlaysBackToItsHashEveryTime) {
  const Recorded run = record(saves.path(), kGame);
  const std::filesystem::path file = put(files.path(), "run.rbr", run.bytes);
  const std::string line = "replay: 300 frames, hash " + core::hash_text(run.hash).substr(1) + "\n";
  for (int i = 0; i < 2; ++i) {
    const Outcome o = play(file);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(o.out, line);
  }
  // A check every 60 frames and one at the end.
  int checks = 0;
  for (const replay::Record& r : parsed(run.bytes).records) {
    if (r.kind == replay::Record::Kind::check) ++checks;
  }
  EXPECT_EQ(checks, 6);
}

TEST_F(Replays, TheFileKeepsEveryCallAsItWasMade) {
  const replay::Replay r = parsed(record(saves.path(), kGame).bytes);
  std::vector<Step> inputs;
  for (const replay::Record& rec : r.records) {
    if (rec.kind == replay::Record::Kind::input) inputs.push_back({rec.frame, rec.call});
  }
  // The first of two hovers before the same frame changes nothing: it is left out.
  std::vector<Step> want = kGame;
  want.erase(want.begin() + 8);
  ASSERT_EQ(inputs.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(inputs[i].frame, want[i].frame) << i;
    EXPECT_EQ(inputs[i].call.op, want[i].call.op) << i;
    EXPECT_EQ(inputs[i].call.id, want[i].call.id) << i;
    EXPECT_EQ(inputs[i].call.at.x, want[i].call.at.x) << i;
    EXPECT_EQ(inputs[i].call.at.y, want[i].call.at.y) << i;
  }
  EXPECT_EQ(r.frames, kFrames);
  EXPECT_EQ(r.setup.seed, kSeed);
  EXPECT_EQ(r.setup.scene, "room_default");
}

TEST(ReplayFile, ValuesKeepTheirBitsAndTheirOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Step> steps = {
      {0, {Op::touch_down, std::numeric_limits<std::int64_t>::min(), {0.0, -0.0}}},
      {0, {Op::touch_move, std::numeric_limits<std::int64_t>::min(), {-0.0, 0.0}}},
      // Moves of two fingers in turn are all kept; the repeat of a value comes from the table.
      {0, {Op::touch_move, 3, {1e-300, 0.1}}},
      {0, {Op::touch_move, std::numeric_limits<std::int64_t>::min(), {0.0, -0.0}}},
      {0, {Op::touch_move, 3, {nan, 0.1}}},
      {1, {Op::hover, 0, {0.5, 0.1}}},
      {16, {Op::key_down, std::numeric_limits<int>::max(), {}}},
      {100000, {Op::key_up, -1, {}}},
      {100000, {Op::uncoded_down, std::numeric_limits<std::int64_t>::max(), {}}},
      {100001, {Op::release_all, 0, {}}},
  };
  replay::Replay r;
  r.setup = {.seed = ~0ULL, .scene = "menu_main", .args = {"a b", ""}, .groups = 9};
  r.files = {{"52917.ini", true, std::string("x\0y", 3)}, {"52917.ini.bak", false, ""}};
  for (const Step& s : steps) {
    replay::Record rec;
    rec.frame = s.frame;
    rec.call = s.call;
    r.records.push_back(rec);
  }
  replay::Record background;
  background.frame = 100001;
  background.kind = replay::Record::Kind::background;
  r.records.push_back(background);
  replay::Record check;
  check.frame = 100002;
  check.kind = replay::Record::Kind::check;
  check.hash = 0x8000000000000001ULL;
  check.changed = {{0, 0xffff}, {8, 1}};
  r.records.push_back(check);
  r.frames = 100002;
  r.hash = 42;
  const replay::Replay back = parsed(write(r));
  EXPECT_EQ(back.setup, r.setup);
  EXPECT_EQ(back.files, r.files);
  EXPECT_EQ(back.frames, r.frames);
  EXPECT_EQ(back.hash, r.hash);
  ASSERT_EQ(back.records.size(), r.records.size());
  for (std::size_t i = 0; i < r.records.size(); ++i) {
    const replay::Record& a = r.records[i];
    const replay::Record& b = back.records[i];
    EXPECT_EQ(b.frame, a.frame) << i;
    EXPECT_EQ(b.kind, a.kind) << i;
    EXPECT_EQ(b.call.op, a.call.op) << i;
    EXPECT_EQ(b.call.id, a.call.id) << i;
    EXPECT_EQ(engine::bits_of(b.call.at.x), engine::bits_of(a.call.at.x)) << i;
    EXPECT_EQ(engine::bits_of(b.call.at.y), engine::bits_of(a.call.at.y)) << i;
    EXPECT_EQ(b.hash, a.hash) << i;
    EXPECT_EQ(b.changed, a.changed) << i;
  }
}

TEST_F(Replays, TheReaderRefusesWhatItCannotPlayAndSaysWhy) {
  const std::string good = record(saves.path(), kGame, 120).bytes;
  ASSERT_EQ(replay::parse(good).error, "");
  std::string other_version = good;
  other_version[8] = 2;
  const struct {
    std::string bytes;
    std::string error;
  } cases[] = {
      {"", "not a replay file"},
      {"[Player1]\nplayer_money=5\n", "not a replay file"},
      {good.substr(0, 10), "truncated: the file ends inside its header"},
      {other_version, "made for replay format 2; this build plays format 1"},
      {good + "x", "truncated: the file ends inside a section"},
  };
  for (const auto& c : cases) {
    const replay::ReadResult r = replay::parse(c.bytes);
    EXPECT_FALSE(r.replay.has_value()) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
  // Cut anywhere after the header, the file is truncated, never a shorter replay.
  for (std::size_t n = 12; n < good.size(); ++n) {
    const replay::ReadResult r = replay::parse(good.substr(0, n));
    ASSERT_FALSE(r.replay.has_value()) << n;
    EXPECT_EQ(r.error.rfind("truncated: ", 0), 0u) << n << ": " << r.error;
  }
  // One bit flipped anywhere is noticed.
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string flipped = good;
    flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
    const replay::ReadResult r = replay::parse(flipped);
    ASSERT_FALSE(r.replay.has_value()) << i;
    const std::string kind = i < 8 ? "not a replay" : i < 12 ? "made for replay format" : "";
    if (!kind.empty()) {
      EXPECT_EQ(r.error.rfind(kind, 0), 0u) << i << ": " << r.error;
    } else {
      EXPECT_TRUE(r.error.rfind("damaged: ", 0) == 0 || r.error.rfind("truncated: ", 0) == 0)
          << i << ": " << r.error;
    }
  }
  // The program says so in one line and exits with 2; so for a folder or no file.
  const std::pair<std::filesystem::path, std::string> files_[] = {
      {put(files.path(), "cut.rbr", good.substr(0, good.size() - 3)),
       "truncated: the file ends inside a section"},
      {files.path(), "is a folder"},
      {files.path() / "none.rbr", "cannot be read"},
  };
  for (const auto& [file, why] : files_) {
    const Outcome o = play(file);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "rockbore: " + file.string() + ": cannot replay: " + why + "\n");
  }
}

TEST_F(Replays, OneChangedInputDivergesAtTheFirstCheckAfterIt) {
  const std::string bytes = record(saves.path(), kGame).bytes;
  const struct {
    std::size_t step;  // the input record to change (index among the inputs)
    void (*change)(replay::Record&);
    std::string frame;  // where the replay says it diverges
    std::string field;  // one of the fields it names
  } cases[] = {
      // Left instead of Right at frame 10: the robot faces the other way.
      {0, [](replay::Record& r) { r.call.id = 37; }, "60", "lastDirection"},
      // Left pressed at frame 250 instead of 70: the robot stays put until then.
      {4, [](replay::Record& r) { r.frame = 250; }, "120", "player"},
      // The mouse rests elsewhere from frame 131 on: the pointer differs.
      {9, [](replay::Record& r) { r.call.at.x = 0.9; }, "180", "input"},
  };
  for (const auto& c : cases) {
    replay::Replay r = parsed(bytes);
    std::size_t seen = 0;
    for (replay::Record& rec : r.records) {
      if (rec.kind == replay::Record::Kind::input && seen++ == c.step) c.change(rec);
    }
    std::stable_sort(
        r.records.begin(), r.records.end(),
        [](const replay::Record& a, const replay::Record& b) { return a.frame < b.frame; });
    const Outcome o = play(put(files.path(), "changed.rbr", write(r)));
    EXPECT_EQ(o.status, 1) << c.frame << ": " << o.out << o.err;
    const std::string head = "replay diverges at frame " + c.frame + ": ";
    EXPECT_EQ(o.out.rfind(head, 0), 0u) << o.out;
    EXPECT_NE(o.out.find(c.field), std::string::npos) << o.out;
  }
}

TEST_F(Replays, RehashingKeepsTheInputAndStoresTheHashesThisBuildComputes) {
  // A replay whose hashes no longer fit its input, as after a change of behaviour.
  replay::Replay r = parsed(record(saves.path(), kGame).bytes);
  for (replay::Record& rec : r.records) {
    if (rec.kind == replay::Record::Kind::input && rec.call.id == 39) rec.call.id = 37;
  }
  const std::filesystem::path stale = put(files.path(), "stale.rbr", write(r));
  ASSERT_EQ(play(stale).status, 1);
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(rehash(stale, files.path() / "fresh.rbr", out, err), 0) << err.str();
  const Outcome o = play(files.path() / "fresh.rbr");
  EXPECT_EQ(o.status, 0) << o.out;
  const replay::Replay fresh = parsed(slurp(files.path() / "fresh.rbr"));
  const auto inputs = [](const replay::Replay& rr) {
    std::vector<std::pair<std::uint64_t, std::int64_t>> v;
    for (const replay::Record& rec : rr.records) {
      if (rec.kind == replay::Record::Kind::input) v.emplace_back(rec.frame, rec.call.id);
    }
    return v;
  };
  EXPECT_EQ(inputs(fresh), inputs(r));
  EXPECT_EQ(fresh.files, r.files);
  EXPECT_EQ(fresh.setup.seed, r.setup.seed);
  EXPECT_EQ(fresh.frames, r.frames);
  // Rehashing what already fits changes nothing, byte for byte.
  ASSERT_EQ(rehash(files.path() / "fresh.rbr", files.path() / "again.rbr", out, err), 0);
  EXPECT_EQ(slurp(files.path() / "fresh.rbr"), slurp(files.path() / "again.rbr"));
}

TEST_F(Replays, AReplayStartsFromTheRecordedSavesAndLeavesTheFolderAlone) {
  // A saved game deep down and rich: the game scene starts from it.
  const std::string save =
      "[Player1]\nplayer_money=4321\nplayer_lastPositionX=550\nplayer_lastPositionY=600\n"
      "[Blocks]\n575,625=obj_player\n";
  put(saves.path(), std::string(core::kSaveFile), save);
  const Recorded run = record(saves.path(), kGame, 120);
  // The game itself wrote the save again; the recording holds it as it was.
  replay::Replay r = parsed(run.bytes);
  ASSERT_EQ(r.files.size(), 4u);
  EXPECT_EQ(r.files[0].name, core::kSaveFile);
  EXPECT_TRUE(r.files[0].present);
  EXPECT_EQ(r.files[0].bytes, save);
  EXPECT_FALSE(r.files[1].present);

  const auto listing = [this] {
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(saves.path())) {
      all += e.path().filename().string() + ":" + slurp(e.path()) + "\n";
    }
    return all;
  };
  const std::string before = listing();
  EXPECT_EQ(play(put(files.path(), "rich.rbr", run.bytes)).status, 0);
  EXPECT_EQ(listing(), before);

  // Without its start files the same input plays another game.
  for (replay::StartFile& f : r.files) f.present = false;
  const Outcome o = play(put(files.path(), "poor.rbr", write(r)));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.out.find("player_money"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace app
