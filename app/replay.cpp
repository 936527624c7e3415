/*
 * Records a game as its start files, its inputs and regular hashes of its state, and plays such a
 * recording back while comparing the hashes. A Recorder stamps what happens with the world's frame
 * count; a Player hands over the inputs that are due before a frame, compares the stored checks,
 * and stops at the first mismatch. A replay starts on a temporary folder filled with the recorded
 * start files, which must be in place before the session is made. Rehashing joins the two: a
 * Player drives the world while a Recorder writes the new file.
 */
#include "app/replay.h"

#include <ostream>

#include "app/console/temp_folder.h"
#include "app/options.h"
#include "assets/catalog.h"
#include "core/identity.h"
#include "core/session.h"
#include "core/state_hash.h"
#include "engine/headless/recording_audio.h"
#include "engine/storage.h"
#include "frontend/lifecycle.h"

namespace app {

namespace replay = engine::replay;

std::vector<std::string> start_file_names() {
  const std::string save(core::kSaveFile);
  const std::string ach(core::kAchievementsFile);
  return {save, save + ".bak", ach, ach + ".bak"};
}

// Gives an entry for each name even when the file is missing, with present false and no bytes, so
// that a recording tells a missing file from an empty one.
std::vector<replay::StartFile> read_start_files(const std::filesystem::path& folder) {
  std::vector<replay::StartFile> files;
  for (const std::string& name : start_file_names()) {
    engine::FileRead f = engine::read_file(engine::system_disk(), folder / name);
    replay::StartFile s;
    s.name = name;
    // What the game cannot read it takes for missing, and so does the replay.
    s.present = f.outcome == engine::FileRead::Outcome::whole ||
                f.outcome == engine::FileRead::Outcome::empty;
    if (s.present) s.bytes = std::move(f.bytes);
    files.push_back(std::move(s));
  }
  return files;
}

// Files marked as not present are skipped, not deleted, so the folder has to be empty beforehand.
// Files written before a failure stay there.
bool seed_folder(const std::filesystem::path& folder, const std::vector<replay::StartFile>& files,
                 std::string& error) {
  for (const replay::StartFile& f : files) {
    if (!f.present) continue;
    // A name from the file is only ever a plain file name inside the folder.
    const std::filesystem::path name(f.name);
    // A name with a folder part differs from its own filename: "a/b" has the filename "b" and is
    // refused. "." and ".." equal their own filename, so they need tests of their own.
    if (name.empty() || name != name.filename() || f.name == "." || f.name == "..") {
      error = "damaged: a start file is named '" + f.name + "'";
      return false;
    }
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // tested after this.
    out.close();
    if (!out) {
      error = "cannot write " + (folder / name).string();
      return false;
    }
  }
  return true;
}

Hashes hash_now(engine::World& w) {
  engine::StateHasher h;
  core::hash_game(w, h);
  return {h.total(), h.groups()};
}

// Runs a whole hash just for the names. Index i must mean the same group here as in hash_now,
// since compare_checks pairs the two.
std::vector<std::string> group_names(engine::World& w) {
  engine::StateHasher h;
  core::hash_game(w, h);
  return h.names();
}

// ---- Recorder

std::unique_ptr<Recorder> Recorder::open(const std::filesystem::path& file, engine::World& world,
                                         const replay::Setup& setup,
                                         const std::vector<replay::StartFile>& files,
                                         std::string& error) {
  auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
  if (!*out) {
    error = "cannot write " + file.string();
    return nullptr;
  }
  auto r = std::make_unique<Recorder>(world, std::move(out), setup, files);
  // The constructor has already handed the setup and start files to the writer, so trouble with it
  // is reported here, before any frame is recorded.
  if (!r->writer_.good()) {
    error = "cannot write " + file.string();
    return nullptr;
  }
  return r;
}

// The writer is built on *out_, so out_ must be declared before writer_ in the class: members are
// initialised in the order of declaration, not of this list.
Recorder::Recorder(engine::World& world, std::unique_ptr<std::ostream> out,
                   const replay::Setup& setup, const std::vector<replay::StartFile>& files)
    : world_(world), out_(std::move(out)), writer_(*out_, setup, files) {}

// An input stamped with frame count 10 is applied by Player::before_frame when the count is 10
// again, before the next frame runs.
void Recorder::called(const engine::InputCall& call) {
  if (!finished_) writer_.input(world_.frames(), call);
}

void Recorder::background() {
  if (!finished_) writer_.background(world_.frames());
}

// Stores the total and only the groups that differ from the last check: after hashes 5, 7, 9, a
// state of 5, 8, 9 stores just index 1 with 8. The player rebuilds the full list from these
// differences, so no check may be left out or reordered.
void Recorder::check() {
  const Hashes now = hash_now(world_);
  std::vector<replay::GroupHash> changed;
  for (std::size_t i = 0; i < now.groups.size(); ++i) {
    if (i >= last_groups_.size() || last_groups_[i] != now.groups[i]) {
      changed.push_back({static_cast<std::uint32_t>(i), now.groups[i]});
    }
  }
  last_groups_ = now.groups;
  writer_.check(world_.frames(), now.total, changed);
}

void Recorder::after_frame() {
  if (!finished_ && world_.frames() % replay::kCheckEvery == 0) check();
}

// Ends with a check at whatever frame the game stopped on, also between two regular ones. Once
// finished_ is set, inputs, background saves and frames are no longer written.
bool Recorder::finish() {
  if (finished_) return true;
  check();
  finished_ = true;
  return writer_.finish(world_.frames(), hash_now(world_).total);
}

// ---- Player

Player::Player(const replay::Replay& replay, engine::World& world, std::function<void()> save)
    : replay_(replay), world_(world), save_(std::move(save)) {}

// Works through the records due by now in their stored order, because inputs, saves and checks can
// share a frame number and a check holds only for the state at its place among them. Returns false
// when no further frame should run.
bool Player::before_frame() {
  if (diverged_) return false;
  while (next_ < replay_.records.size() && replay_.records[next_].frame <= world_.frames()) {
    const replay::Record& r = replay_.records[next_];
    if (r.kind == replay::Record::Kind::check) {
      // compare_checks moves next_ past the checks itself, so this branch must not advance it
      // again.
      if (!compare_checks()) return false;
      continue;
    }
    ++next_;
    if (r.kind == replay::Record::Kind::input) {
      world_.input().apply(r.call);
    } else if (save_) {
      // Repeats the save the game made when it went to the background.
      save_();
    }
  }
  return world_.frames() < replay_.frames && !world_.quitting();
}

bool Player::compare_checks() {
  // Stops at the first record that is not a check: a check behind an input describes the state
  // after that input, which before_frame has yet to apply.
  while (next_ < replay_.records.size() && replay_.records[next_].frame <= world_.frames() &&
         replay_.records[next_].kind == replay::Record::Kind::check) {
    const replay::Record& r = replay_.records[next_++];
    for (const replay::GroupHash& g : r.changed) {
      // expected_ gathers the differences of all checks so far, so a group missing from this
      // record keeps its earlier hash. It is updated even when the totals agree, as later checks
      // build on it.
      if (g.index >= expected_.size()) expected_.resize(g.index + 1);
      expected_[g.index] = g.hash;
    }
    const Hashes now = hash_now(world_);
    if (now.total == r.hash) continue;
    std::string where;
    // With different group counts an index may stand for different groups, so no names are given.
    if (replay_.setup.groups != now.groups.size()) {
      where = "the recording's game state has " + std::to_string(replay_.setup.groups) +
              " groups, this build's " + std::to_string(now.groups.size());
    } else {
      const std::vector<std::string> names = group_names(world_);
      int listed = 0;
      for (std::size_t i = 0; i < now.groups.size(); ++i) {
        const std::uint16_t want = i < expected_.size() ? expected_[i] : 0;
        if (want == now.groups[i]) continue;
        // At most eight groups are named; a ninth that differs only adds the dots.
        if (listed == 8) {
          where += ", ...";
          break;
        }
        where += (listed++ == 0 ? "" : ", ") + names[i];
      }
      // A group's hash is compared in 16 bits, so every group can agree by chance while the totals
      // differ.
      if (where.empty()) where = "no group tells where";
    }
    diverged_ = "replay diverges at frame " + std::to_string(world_.frames()) + ": " + where;
    return false;
  }
  return true;
}

bool Player::after_frame() { return compare_checks(); }

int Player::finish(std::ostream& out) {
  // The result can be dropped, because a mismatch is kept in diverged_ and reported below.
  if (!diverged_) compare_checks();
  if (!diverged_ && world_.frames() < replay_.frames && !world_.quitting()) {
    // A window closed before the end: nothing diverged, the replay is not done.
    out << "replay stopped at frame " << world_.frames() << " of " << replay_.frames
        << ": the window was closed\n";
    return 1;
  }
  // Reached when the game quit by itself too early: at frame 90 of 100 with quitting() true, the
  // test above does not apply and this counts as a divergence.
  if (!diverged_ && world_.frames() != replay_.frames) {
    diverged_ = "replay diverges at frame " + std::to_string(world_.frames()) +
                ": the game ended there, the recording at frame " + std::to_string(replay_.frames);
  }
  if (diverged_) {
    out << *diverged_ << '\n';
    return 1;
  }
  out << "replay: " << replay_.frames << " frames, hash " << core::hash_text(replay_.hash).substr(1)
      << '\n';
  return 0;
}

// ---- Starting a replay

std::unique_ptr<ReplayStart> prepare_replay(const std::filesystem::path& file, std::string& error) {
  replay::ReadResult read = replay::read(file);
  if (!read.replay) {
    error = read.error;
    return nullptr;
  }
  // The scene name comes from the file, so it is checked before anyone passes it to start_program.
  if (!known_scene(read.replay->setup.scene)) {
    error = "damaged: it starts in no scene of this game";
    return nullptr;
  }
  auto start = std::make_unique<ReplayStart>();
  start->replay = std::move(*read.replay);
  if (start->folder.path().empty()) {
    error = "cannot make a temporary save folder";
    return nullptr;
  }
  if (!seed_folder(start->folder.path(), start->replay.files, error)) return nullptr;
  return start;
}

namespace {

std::unique_ptr<ReplayStart> prepare_or_say(const std::filesystem::path& file, std::ostream& err) {
  std::string error;
  std::unique_ptr<ReplayStart> start = prepare_replay(file, error);
  if (!start) err << "rockbore: " << file.string() << ": cannot replay: " << error << '\n';
  return start;
}

}  // namespace

// Returns 2 when the replay cannot be started, otherwise the 0 or 1 of Player::finish.
int replay_headless(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  // Declared before the session so that it is destroyed after it: the session uses the save folder
  // held here.
  const std::unique_ptr<ReplayStart> p = prepare_or_say(file, err);
  if (!p) return 2;
  engine::RecordingAudio audio(assets::kSounds);
  core::Session session(audio, p->session());
  engine::World& w = session.world();
  session.start_program(p->replay.setup.scene);
  Player player(p->replay, w, [&w] { (void)frontend::save_if_playing(w); });
  // Frames run as the window runs them, through the session.
  while (player.before_frame()) {
    session.frame();
    if (!player.after_frame()) break;
  }
  return player.finish(out);
}

int rehash(const std::filesystem::path& file, const std::filesystem::path& to, std::ostream& out,
           std::ostream& err) {
  const std::unique_ptr<ReplayStart> p = prepare_or_say(file, err);
  if (!p) return 2;
  engine::RecordingAudio audio(assets::kSounds);
  core::Session session(audio, p->session());
  engine::World& w = session.world();
  replay::Setup setup = p->replay.setup;
  // The new file needs this build's group count, since compare_checks uses the stored count to
  // decide whether group indices can be matched.
  setup.groups = static_cast<std::uint32_t>(group_names(w).size());
  std::string error;
  std::unique_ptr<Recorder> recorder = Recorder::open(to, w, setup, p->replay.files, error);
  if (!recorder) {
    err << "rockbore: " << error << '\n';
    return 2;
  }
  session.start_program(setup.scene);
  // The recorded input goes in again with no check of the old hashes; the
  // recorder stores it as it arrives, with the hashes this build computes.
  replay::Replay input = p->replay;
  // With no checks left, before_frame cannot stop on a mismatch and runs on to the recorded end,
  // unless the game quits.
  std::erase_if(input.records,
                [](const replay::Record& r) { return r.kind == replay::Record::Kind::check; });
  // The background record goes in before the save, in the same order as in a live recording.
  Player player(input, w, [&] {
    recorder->background();
    (void)frontend::save_if_playing(w);
  });
  session.input().set_observer(recorder.get());
  while (player.before_frame()) {
    session.frame();
    recorder->after_frame();
  }
  // The recorder is destroyed before the session, being declared after it, so the session must let
  // go of it first.
  session.input().set_observer(nullptr);
  if (!recorder->finish()) {
    err << "rockbore: cannot write " << to.string() << '\n';
    return 2;
  }
  out << "rehashed " << to.string() << ": " << w.frames() << " frames, hash "
      << core::hash_text(core::state_hash(w)).substr(1) << '\n';
  return 0;
}

}  // namespace app
