/*
 * Turns a recorded run into bytes and back. The format is a magic and a version, then sections of
 * tag, length, payload and checksum: the setup first, then start files and chunks of records, and
 * the end section last. Writer encodes records into a chunk, holding back the latest input in case
 * the next one replaces it; parse verifies a section's checksum before read_section fills a
 * Reading from it. Frame numbers and pointer coordinates are stored relative to earlier records,
 * across chunk borders too, so both sides must handle the records in the same order and change
 * their tables alike.
 */
#include "engine/replay_file.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/bits.h"

namespace engine::replay {

namespace {

// These values are the tag bytes in the file; changing one makes existing replays unreadable.
enum Tag : std::uint8_t { kSetup = 'S', kFile = 'F', kRecords = 'R', kEnd = 'E' };
// The record's kind in the low four bits of its first byte: 0 a check, 1 to 9
// an input call (its Op plus one), 10 a save for the background.
constexpr std::uint8_t kCheckOp = 0;
constexpr std::uint8_t kBackgroundOp = 10;
// The reader accepts calls up to this number, so release_all has to stay the last Op, and the sum
// has to stay below kBackgroundOp.
constexpr std::uint8_t kLastCallOp = static_cast<std::uint8_t>(InputCall::Op::release_all) + 1;
// Counts checks, not bytes or inputs: records without a check among them gather in one chunk until
// finish.
constexpr std::uint64_t kChecksPerChunk = 10;
// Pointer coordinates seen before are sent as a step through a sorted table
// of those values; a table this full takes no more.
constexpr std::size_t kMaxCoords = 1 << 16;

// Table-driven CRC-32, lowest bit first. Passing an earlier result as crc continues it: crc32(b,
// crc32(a)) equals the checksum of a followed by b, which lets a section's head and payload be
// summed without joining them.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320U ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Undoes the final inversion of the call being continued; for a fresh start it turns 0 into all
  // ones.
  crc = ~crc;
  for (const char ch : bytes)
    crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// Lowest byte first whatever the machine's own order: 0x0102 in two bytes is 02 01. Bits above the
// given width are dropped.
void put_fixed(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02. A
// 64-bit value takes at most ten bytes.
void put_varint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit so that small steps either way stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
constexpr std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
constexpr std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

void put_text(std::string& out, std::string_view text) {
  put_varint(out, text.size());
  out.append(text);
}

// A double's bit pattern turned so that unsigned order is numeric order.
constexpr std::uint64_t order_key(std::uint64_t bits) {
  // Negative numbers have all bits flipped, so a larger magnitude sorts lower; the others get the
  // top bit and sort above them. -0 and 0 keep separate, neighbouring keys, so both come back
  // exactly.
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}
constexpr std::uint64_t from_order_key(std::uint64_t key) {
  // The top bit is set just in keys of numbers without a minus sign, so it tells which of the two
  // changes to undo.
  return (key >> 63) != 0 ? key & ~(std::uint64_t{1} << 63) : ~key;
}

// Reads what the writer put, and says why it cannot.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] bool done() const { return at_ == bytes_.size(); }
  [[nodiscard]] std::size_t left() const { return bytes_.size() - at_; }
  // Checks the length before reading, so a failure leaves the position and v untouched. At most 8
  // bytes fit in v.
  bool fixed(int bytes, std::uint64_t& v) {
    if (left() < static_cast<std::size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) {
      v |= std::uint64_t{static_cast<unsigned char>(bytes_[at_++])} << (8 * i);
    }
    return true;
  }
  // Fails when the bytes run out or the number needs more than 64 bits; the position may have
  // moved by then.
  bool varint(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (done()) return false;
      const auto b = static_cast<unsigned char>(bytes_[at_++]);
      // The tenth byte may only hold the top bit.
      if (shift == 63 && b > 1) return false;
      v |= std::uint64_t{b & 0x7fu} << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool text(std::string& out) {
    std::uint64_t n = 0;
    // The length is compared with what is left before anything is copied, so a damaged one cannot
    // ask for a huge string.
    if (!varint(n) || n > left()) return false;
    out.assign(bytes_.substr(at_, n));
    at_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The sorted tables of pointer coordinates, one per axis, which the writer and
// the reader build alike as the records go by.
struct CoordTable {
  std::vector<std::uint64_t> keys;  // sorted order keys
  std::size_t last = 0;             // index of the axis's last coordinate

  // Writes one token. An even one is a value already in the table: twice the zigzagged step from
  // last, so going from index 3 to 5 gives step 2, zigzag 4, token 8. Token 1 announces a new
  // value, whose eight raw bytes follow.
  void encode(std::string& out, double value) {
    const std::uint64_t key = order_key(bits_of(value));
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    const auto index = static_cast<std::size_t>(it - keys.begin());
    if (it != keys.end() && *it == key) {
      put_varint(out, zigzag(static_cast<std::int64_t>(index) - static_cast<std::int64_t>(last))
                          << 1);
      last = index;
      return;
    }
    put_varint(out, 1);
    put_fixed(out, bits_of(value), 8);
    // In a full table a new value leaves both keys and last alone. decode has to do the same, or
    // later steps would land on other entries.
    if (keys.size() < kMaxCoords) {
      keys.insert(it, key);
      last = index;
    }
  }

  // Mirrors encode, including its changes to keys and last. It returns false for tokens encode
  // cannot produce.
  bool decode(Cursor& in, double& value) {
    std::uint64_t token = 0;
    if (!in.varint(token)) return false;
    if (token == 1) {
      std::uint64_t bits = 0;
      if (!in.fixed(8, bits)) return false;
      value = double_of(bits);
      if (keys.size() < kMaxCoords) {
        const std::uint64_t key = order_key(bits);
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        // The writer never sends a value it has as a new one.
        if (it != keys.end() && *it == key) return false;
        last = static_cast<std::size_t>(it - keys.begin());
        keys.insert(it, key);
      }
      return true;
    }
    if ((token & 1) != 0) return false;
    const std::int64_t step = unzigzag(token >> 1);
    // Token 8 with last at 3 gives step 2 and index 5. The shift above keeps the step within 2^62
    // either way, so this sum cannot overflow before the range check.
    const auto index = static_cast<std::int64_t>(last) + step;
    if (index < 0 || index >= static_cast<std::int64_t>(keys.size())) return false;
    last = static_cast<std::size_t>(index);
    value = double_of(from_order_key(keys[last]));
    return true;
  }
};

// Writer and reader both ask has_id and has_point which fields follow a call's first byte; a
// change here changes the format.
bool has_id(InputCall::Op op) {
  return op != InputCall::Op::hover && op != InputCall::Op::release_all;
}
bool has_point(InputCall::Op op) {
  return op == InputCall::Op::touch_down || op == InputCall::Op::touch_move ||
         op == InputCall::Op::hover;
}

// What the reader knows while it goes through the sections.
struct Reading {
  Replay replay;
  // Kept for the whole file, not for one section: steps in a later chunk refer to values met in
  // earlier ones.
  CoordTable coords[2];
  // Running sum of the frame steps, which also carries over from chunk to chunk.
  std::uint64_t frame = 0;
  bool setup = false;
  bool end = false;
};

// Reads records until the payload is used up, so a record cut short is an error and no bytes can
// be left over.
bool read_records(Cursor& in, Reading& r) {
  while (!in.done()) {
    std::uint64_t head = 0;
    if (!in.fixed(1, head)) return false;
    std::uint64_t delta = head >> 4;
    // 15 in the high bits means that the rest follows as a varint: a step of 20 is 15 and then 5,
    // a step of exactly 15 is 15 and then 0.
    if (delta == 15) {
      std::uint64_t more = 0;
      if (!in.varint(more) || more > std::numeric_limits<std::uint64_t>::max() - 15) return false;
      delta += more;
    }
    // Keeps the sum from wrapping round, which would put a record before its predecessor.
    if (delta > std::numeric_limits<std::uint64_t>::max() - r.frame) return false;
    r.frame += delta;
    Record rec;
    rec.frame = r.frame;
    const auto op = static_cast<std::uint8_t>(head & 0x0f);
    if (op == kCheckOp) {
      rec.kind = Record::Kind::check;
      std::uint64_t n = 0;
      // A changed group takes at least three bytes, so a count above the bytes left must be wrong.
      // It is tested ahead of the reserve, which would otherwise allocate whatever a damaged count
      // says.
      if (!in.fixed(8, rec.hash) || !in.varint(n) || n > in.left()) return false;
      rec.changed.reserve(static_cast<std::size_t>(n));
      for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t index = 0;
        std::uint64_t hash = 0;
        // The bound comes from the setup section, one reason why that has to be read first.
        if (!in.varint(index) || index >= r.replay.setup.groups || !in.fixed(2, hash)) {
          return false;
        }
        rec.changed.push_back(
            {static_cast<std::uint32_t>(index), static_cast<std::uint16_t>(hash)});
      }
    } else if (op == kBackgroundOp) {
      rec.kind = Record::Kind::background;
    } else if (op >= 1 && op <= kLastCallOp) {
      rec.kind = Record::Kind::input;
      rec.call.op = static_cast<InputCall::Op>(op - 1);
      if (has_id(rec.call.op)) {
        std::uint64_t id = 0;
        if (!in.varint(id)) return false;
        rec.call.id = unzigzag(id);
      }
      // x before y, as encode writes them; each axis has its own table.
      if (has_point(rec.call.op) &&
          (!r.coords[0].decode(in, rec.call.at.x) || !r.coords[1].decode(in, rec.call.at.y))) {
        return false;
      }
    } else {
      return false;
    }
    r.replay.records.push_back(std::move(rec));
  }
  return true;
}

// Reads one section's payload; false when it does not hold what its tag says.
bool read_section(std::uint8_t tag, std::string_view payload, Reading& r, std::string& why) {
  Cursor in(payload);
  if (r.end) {
    why = "damaged: a section follows the end section";
    return false;
  }
  if (tag != kSetup && !r.setup) {
    why = "damaged: the first section is not the setup";
    return false;
  }
  switch (tag) {
    case kSetup: {
      if (r.setup) {
        why = "damaged: a second setup section";
        return false;
      }
      Setup& s = r.replay.setup;
      std::uint64_t groups = 0;
      std::uint64_t n = 0;
      // The chain stops at the first field that fails. groups is checked against 32 bits before
      // the cast below, and n against the bytes left, since even an empty argument takes a byte
      // for its length.
      bool ok = in.fixed(8, s.seed) && in.text(s.scene) && in.varint(groups) &&
                groups <= std::numeric_limits<std::uint32_t>::max() && in.varint(n) &&
                n <= in.left();
      s.groups = static_cast<std::uint32_t>(groups);
      for (std::uint64_t i = 0; ok && i < n; ++i) ok = in.text(s.args.emplace_back());
      // Bytes left over after the last argument count as damage too.
      if (!ok || !in.done()) break;
      r.setup = true;
      return true;
    }
    case kFile: {
      StartFile f;
      std::uint64_t present = 0;
      if (!in.text(f.name) || !in.fixed(1, present) || present > 1 || !in.text(f.bytes) ||
          !in.done()) {
        break;
      }
      f.present = present == 1;
      r.replay.files.push_back(std::move(f));
      return true;
    }
    case kRecords:
      if (!read_records(in, r)) break;
      return true;
    case kEnd: {
      if (!in.varint(r.replay.frames) || !in.fixed(8, r.replay.hash) || !in.done()) break;
      // The last record may belong to the frame equal to the total, but not to a later one.
      if (r.frame > r.replay.frames) {
        why = "damaged: input after the last frame";
        return false;
      }
      r.end = true;
      return true;
    }
    default:
      why = "damaged: a section of an unknown kind";
      return false;
  }
  // The cases that break out of the switch end here, with one shared message.
  why = "damaged: a section does not hold what its kind says";
  return false;
}

// The checksum covers the tag and length as well as the payload, so a changed tag is noticed too.
// The payload's size must fit the four bytes of the length.
void write_section(std::ostream& out, std::uint8_t tag, std::string_view payload) {
  std::string head;
  head.push_back(static_cast<char>(tag));
  put_fixed(head, payload.size(), 4);
  std::string tail;
  put_fixed(tail, crc32(payload, crc32(head)), 4);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
  out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  // Hands the finished section on at once instead of leaving it in the stream's buffer until later
  // writes.
  out.flush();
}

}  // namespace

// Defined here, out of the header's sight, which is why the destructor is defined in this file as
// well: unique_ptr needs the full type to delete it.
struct Writer::Coords {
  CoordTable axis[2];
};

// On failure error says why and replay stays unset, even if earlier sections were read without
// trouble.
ReadResult parse(std::string_view bytes) {
  ReadResult result;
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
    result.error = "not a replay file";
    return result;
  }
  Cursor head(bytes.substr(kMagic.size()));
  std::uint64_t version = 0;
  if (!head.fixed(4, version)) {
    result.error = "truncated: the file ends inside its header";
    return result;
  }
  if (version != kVersion) {
    result.error = "made for replay format " + std::to_string(version) +
                   "; this build plays format " + std::to_string(kVersion);
    return result;
  }
  Reading r;
  std::size_t at = kMagic.size() + 4;
  while (at < bytes.size()) {
    // Five bytes are the tag and the length; with fewer left, the reads below would run past the
    // end.
    if (bytes.size() - at < 5) {
      result.error = "truncated: the file ends inside a section";
      return result;
    }
    const auto tag = static_cast<std::uint8_t>(bytes[at]);
    std::uint64_t length = 0;
    Cursor len(bytes.substr(at + 1, 4));
    (void)len.fixed(4, length);
    // The test above keeps the right side from going below zero, and a length of four bytes plus 4
    // cannot overflow 64 bits.
    if (length + 4 > bytes.size() - at - 5) {
      result.error = "truncated: the file ends inside a section";
      return result;
    }
    const std::string_view whole = bytes.substr(at, 5 + length);
    std::uint64_t stored = 0;
    Cursor crc(bytes.substr(at + 5 + length, 4));
    (void)crc.fixed(4, stored);
    // Summed in the same two parts as write_section does it, and before read_section sees the
    // payload.
    if (crc32(whole.substr(5), crc32(whole.substr(0, 5))) != stored) {
      result.error = "damaged: the section at byte " + std::to_string(at) + " fails its check";
      return result;
    }
    if (!read_section(tag, whole.substr(5), r, result.error)) return result;
    at += 5 + length + 4;
  }
  // A recording that broke off between two sections has good checksums throughout; the absent end
  // section is what gives it away.
  if (!r.end) {
    result.error = "truncated: the file ends before its end section";
    return result;
  }
  result.replay = std::move(r.replay);
  return result;
}

ReadResult read(const std::filesystem::path& path) {
  ReadResult result;
  std::error_code ec;
  // Asked first because some systems let a folder be opened as a stream and fail later, at the
  // read.
  if (std::filesystem::is_directory(path, ec)) {
    result.error = "is a folder";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "cannot be read";
    return result;
  }
  std::string bytes;
  char buffer[1 << 16];
  // The last block is usually short, which makes read report failure although bytes arrived;
  // without the gcount test the file's tail would be lost.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Tested block by block, so an oversized file is given up early instead of being loaded whole.
    if (bytes.size() > kMaxFileBytes) {
      result.error = "is larger than any replay (" + std::to_string(kMaxFileBytes >> 20) + " MB)";
      return result;
    }
  }
  return parse(bytes);
}

// The header, the setup and the start files go out right here, before a record can be added. The
// stream is kept by reference and must outlive the writer.
Writer::Writer(std::ostream& out, const Setup& setup, const std::vector<StartFile>& files)
    : out_(out), coords_(std::make_unique<Coords>()) {
  std::string head(kMagic);
  put_fixed(head, kVersion, 4);
  out_.write(head.data(), static_cast<std::streamsize>(head.size()));
  std::string s;
  put_fixed(s, setup.seed, 8);
  put_text(s, setup.scene);
  put_varint(s, setup.groups);
  put_varint(s, setup.args.size());
  for (const std::string& a : setup.args) put_text(s, a);
  write_section(out_, kSetup, s);
  for (const StartFile& f : files) {
    std::string p;
    put_text(p, f.name);
    p.push_back(f.present ? 1 : 0);
    put_text(p, f.bytes);
    write_section(out_, kFile, p);
  }
}

// Appends one record to chunk_ and moves last_frame_ and the coordinate tables on. Callers flush
// the pending input first, so that records keep their order.
void Writer::encode(const Record& r) {
  // Records come in the order of their frames; one given out of order goes
  // with the frame before it rather than wrapping round.
  const std::uint64_t frame = std::max(r.frame, last_frame_);
  const std::uint64_t delta = frame - last_frame_;
  last_frame_ = frame;
  std::uint8_t op = kCheckOp;
  if (r.kind == Record::Kind::background) op = kBackgroundOp;
  if (r.kind == Record::Kind::input) op = static_cast<std::uint8_t>(r.call.op) + 1;
  // Kind in the low half, frame step in the high half: a background save 3 frames on is 0x3a.
  chunk_.push_back(static_cast<char>(op | (std::min<std::uint64_t>(delta, 15) << 4)));
  if (delta >= 15) put_varint(chunk_, delta - 15);
  switch (r.kind) {
    case Record::Kind::check:
      put_fixed(chunk_, r.hash, 8);
      put_varint(chunk_, r.changed.size());
      for (const GroupHash& g : r.changed) {
        put_varint(chunk_, g.index);
        put_fixed(chunk_, g.hash, 2);
      }
      break;
    case Record::Kind::background:
      break;
    case Record::Kind::input: {
      if (has_id(r.call.op)) put_varint(chunk_, zigzag(r.call.id));
      if (has_point(r.call.op)) {
        coords_->axis[0].encode(chunk_, r.call.at.x);
        coords_->axis[1].encode(chunk_, r.call.at.y);
      }
      break;
    }
  }
}

Writer::~Writer() = default;

// The kind is left at Record's default, which must be input for encode to write the call.
void Writer::flush_pending() {
  if (!pending_) return;
  Record r;
  r.frame = pending_->frame;
  r.call = pending_->call;
  encode(r);
  pending_.reset();
}

void Writer::input(std::uint64_t frame, const InputCall& call) {
  // A hover, or a move of the same touch, made before the same frame as the
  // one it follows at once puts the input where the first would have left it.
  if (pending_ && pending_->frame == frame && pending_->call.op == call.op &&
      (call.op == InputCall::Op::hover ||
       (call.op == InputCall::Op::touch_move && pending_->call.id == call.id))) {
    // Hovers at 10 and then 20 before the same frame leave just the one at 20. Another call in
    // between ends the merging, since pending_ holds a single input.
    pending_->call = call;
    return;
  }
  flush_pending();
  pending_ = Pending{frame, call};
}

void Writer::background(std::uint64_t frame) {
  flush_pending();
  Record r;
  r.frame = frame;
  r.kind = Record::Kind::background;
  encode(r);
}

// The tenth check since the last chunk closes the current one, so a chunk filled this way ends
// with a check.
void Writer::check(std::uint64_t frame, std::uint64_t hash, const std::vector<GroupHash>& changed) {
  flush_pending();
  Record r;
  r.frame = frame;
  r.kind = Record::Kind::check;
  r.hash = hash;
  r.changed = changed;
  encode(r);
  if (++checks_in_chunk_ >= kChecksPerChunk) write_chunk();
}

// Starts a new chunk without resetting last_frame_ or the coordinate tables, because the reader
// carries its own across sections. With nothing gathered, no section is written.
void Writer::write_chunk() {
  if (!chunk_.empty()) write_section(out_, kRecords, chunk_);
  chunk_.clear();
  checks_in_chunk_ = 0;
}

// To be called last: the held-back input goes into the chunk, the chunk into the file, then the
// end section, after which the reader accepts no other. The result also reflects earlier write
// errors, as a stream stays failed until cleared.
bool Writer::finish(std::uint64_t frames, std::uint64_t hash) {
  flush_pending();
  write_chunk();
  std::string e;
  put_varint(e, frames);
  put_fixed(e, hash, 8);
  write_section(out_, kEnd, e);
  return out_.good();
}

// Goes through Writer, so its merging applies here too: two hovers in a row for the same frame
// come out as one.
bool write(std::ostream& out, const Replay& replay) {
  Writer w(out, replay.setup, replay.files);
  for (const Record& r : replay.records) {
    switch (r.kind) {
      case Record::Kind::input:
        w.input(r.frame, r.call);
        break;
      case Record::Kind::background:
        w.background(r.frame);
        break;
      case Record::Kind::check:
        w.check(r.frame, r.hash, r.changed);
        break;
    }
  }
  return w.finish(replay.frames, replay.hash);
}

}  // namespace engine::replay
