/*
 * Builds PNG files in memory without a compression library. encode_png filters the pixel rows,
 * compresses them as one zlib stream and wraps the result in length-prefixed, checksummed chunks.
 * The compressor walks the filtered bytes once, asks a hash-chain finder for earlier repeats, and
 * writes literals or back references through a bit writer. The fixed Huffman codes need no code
 * table in the output and no pass to count symbols. Checksums at two levels cover different bytes:
 * Adler-32 the data before compression, CRC-32 each chunk as stored.
 */
#include "tools/assetgen/png.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace assetgen {

std::uint32_t crc32(std::span<const std::uint8_t> data) {
  // Built once, on first use. Entry n is the effect of shifting the byte n through the register,
  // so the loop below handles eight bits per lookup.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t b : data) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t v : data) {
    // Reducing at every byte keeps both sums below 65521, so they fit their 16-bit halves and
    // cannot overflow. The single byte 97 gives a = 98 and b = 98, hence 0x00620062.
    a = (a + v) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

namespace {

// Deflate writes bits from the least significant end of each byte.
class BitWriter {
 public:
  // Appends the low `count` bits of value, lowest first. A count of 0 writes nothing, which is
  // what length and distance codes without extra bits rely on.
  void bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      acc_ |= ((value >> i) & 1u) << fill_;
      if (++fill_ == 8) flush_byte();
    }
  }
  // Huffman codes go most significant bit first.
  void code(std::uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i) bits((value >> i) & 1u, 1);
  }
  // The last partial byte is padded with zero bits. The buffer is moved out, so the writer is done
  // after this call.
  std::vector<std::uint8_t> finish() {
    if (fill_ > 0) flush_byte();
    return std::move(out_);
  }

 private:
  void flush_byte() {
    out_.push_back(static_cast<std::uint8_t>(acc_));
    acc_ = 0;
    fill_ = 0;
  }
  std::vector<std::uint8_t> out_;
  std::uint32_t acc_ = 0;
  int fill_ = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void put_literal(BitWriter& w, int sym) {
  // Code lengths differ by range: 65 becomes 0x30 + 65 = 0x71 in 8 bits, 200 becomes 0x190 + 56 =
  // 0x1C8 in 9, and 256, the end of the block, becomes 0 in 7.
  if (sym < 144)
    w.code(0x30u + static_cast<std::uint32_t>(sym), 8);
  else if (sym < 256)
    w.code(0x190u + static_cast<std::uint32_t>(sym - 144), 9);
  else if (sym < 280)
    w.code(static_cast<std::uint32_t>(sym - 256), 7);
  else
    w.code(0xC0u + static_cast<std::uint32_t>(sym - 280), 8);
}

// Entry i is the shortest length that symbol 257 + i stands for; the table after it gives how many
// extra bits pick the exact length.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Takes the last table entry not above the value and writes the rest as extra bits. Length 20 uses
// entry 12 (base 19), so symbol 269 and 1 in 2 bits; distance 100 uses entry 13 (base 97), so code
// 13 and 3 in 5 bits. Length must be 3 to 258 and distance at least 1, or the searches run off the
// tables.
void put_match(BitWriter& w, int length, int distance) {
  int li = 28;
  while (kLengthBase[static_cast<std::size_t>(li)] > length) --li;
  put_literal(w, 257 + li);
  w.bits(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(li)]),
         kLengthExtra[static_cast<std::size_t>(li)]);
  int di = 29;
  while (kDistBase[static_cast<std::size_t>(di)] > distance) --di;
  w.code(static_cast<std::uint32_t>(di), 5);
  w.bits(static_cast<std::uint32_t>(distance - kDistBase[static_cast<std::size_t>(di)]),
         kDistExtra[static_cast<std::size_t>(di)]);
}

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
// Limits the candidates tried per position, so repetitive data cannot make the search crawl; a
// higher value trades time for smaller output.
constexpr int kMaxChain = 96;

struct Match {
  int length = 0;
  int distance = 0;
};

// Hash chains over the last 32 KiB: head[h] is the newest position with hash
// h, prev[p % window] the one before it.
class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> data)
      : data_(data), head_(1u << kHashBits, -1), prev_(kWindow, -1) {}

  // Positions must be added in rising order and once each. Adding one twice would link it to
  // itself and cut off the older part of its chain. The last two bytes are skipped, as a hash
  // needs three.
  void insert(int pos) {
    if (pos + kMinMatch > static_cast<int>(data_.size())) return;
    const std::uint32_t h = hash(pos);
    prev_[static_cast<std::size_t>(pos % kWindow)] = head_[h];
    head_[h] = pos;
  }

  // Follows the chain from the newest candidate to older ones and keeps the longest match. Since
  // only a longer one replaces it, ties go to the nearest, whose distance takes no more extra
  // bits.
  [[nodiscard]] Match longest(int pos) const {
    Match best;
    const int avail = static_cast<int>(data_.size()) - pos;
    if (avail < kMinMatch) return best;
    const int limit = std::min(avail, kMaxMatch);
    int cand = head_[hash(pos)];
    for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
      if (pos - cand > kWindow - 1) break;
      // A candidate can only win if it also matches at the byte just past the current best, so
      // this test spares most full comparisons. best.length stays below limit here, which keeps
      // the index inside the data.
      if (data_[static_cast<std::size_t>(cand + best.length)] ==
          data_[static_cast<std::size_t>(pos + best.length)]) {
        int len = 0;
        // The candidate may run past pos into the bytes being matched. Deflate allows such
        // overlap, and a run of one byte becomes a match at distance 1.
        while (len < limit && data_[static_cast<std::size_t>(cand + len)] ==
                                  data_[static_cast<std::size_t>(pos + len)])
          ++len;
        if (len > best.length) {
          best = {len, pos - cand};
          if (len == limit) break;
        }
      }
      const int next = prev_[static_cast<std::size_t>(cand % kWindow)];
      if (next >= cand) break;  // the slot was reused by a newer position
      cand = next;
    }
    if (best.length < kMinMatch) best = {};
    return best;
  }

 private:
  // Reads three bytes, so the caller checks that they exist. Different triples may share a hash;
  // the byte comparison in longest sorts them out.
  [[nodiscard]] std::uint32_t hash(int pos) const {
    const auto p = static_cast<std::size_t>(pos);
    const std::uint32_t v = static_cast<std::uint32_t>(data_[p]) << 16 |
                            static_cast<std::uint32_t>(data_[p + 1]) << 8 | data_[p + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  }
  std::span<const std::uint8_t> data_;
  std::vector<int> head_;
  std::vector<int> prev_;
};

}  // namespace

// For "aaaaaa" this writes one literal, then a match of length 5 at distance 1. Empty input gives
// just the block header and end symbol, 10 bits padded to the bytes 0x03 0x00.
std::vector<std::uint8_t> deflate_fixed(std::span<const std::uint8_t> data) {
  BitWriter w;
  w.bits(1, 1);  // BFINAL
  w.bits(1, 2);  // BTYPE 01: fixed Huffman codes
  MatchFinder finder(data);
  const int n = static_cast<int>(data.size());
  int pos = 0;
  while (pos < n) {
    Match m = finder.longest(pos);
    // One step of lazy matching: a longer match at the next byte wins.
    if (m.length > 0 && m.length < 32 && pos + 1 < n) {
      // pos joins the chains before the search at pos + 1, so that a match at distance 1 can be
      // found.
      finder.insert(pos);
      const Match next = finder.longest(pos + 1);
      if (next.length > m.length) {
        put_literal(w, data[static_cast<std::size_t>(pos)]);
        ++pos;
        m = next;
      } else {
        put_match(w, m.length, m.distance);
        // Starts at 1 because pos was already inserted above. The loop in the branch below starts
        // at 0, as its position has not been.
        for (int i = 1; i < m.length; ++i) finder.insert(pos + i);
        pos += m.length;
        continue;
      }
    }
    if (m.length > 0) {
      put_match(w, m.length, m.distance);
      for (int i = 0; i < m.length; ++i) finder.insert(pos + i);
      pos += m.length;
    } else {
      put_literal(w, data[static_cast<std::size_t>(pos)]);
      finder.insert(pos);
      ++pos;
    }
  }
  put_literal(w, 256);
  return w.finish();
}

namespace {

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                         static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type,
               std::span<const std::uint8_t> body) {
  // The length counts the body alone, while the CRC covers type and body. An empty body is valid
  // and stores length 0.
  put_be32(out, static_cast<std::uint32_t>(body.size()));
  std::vector<std::uint8_t> crc_input(type.begin(), type.end());
  crc_input.insert(crc_input.end(), body.begin(), body.end());
  out.insert(out.end(), crc_input.begin(), crc_input.end());
  put_be32(out, crc32(crc_input));
}

// Picks the neighbour nearest to a + b - c. With a = 10, b = 20, c = 12 the estimate is 18 and b
// wins. Ties go to a, then b; decoders repeat this choice, so the order cannot change.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Each row gets the filter whose output has the smallest sum of absolute
// signed bytes, the usual heuristic for what deflate packs best.
std::vector<std::uint8_t> filter_rows(int width, int height, std::span<const std::uint8_t> rgba) {
  const auto stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> out;
  out.reserve((stride + 1) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> zero(stride, 0);
  std::vector<std::uint8_t> candidate(stride);
  std::vector<std::uint8_t> best(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * stride;
    // The row above the first counts as zeros. Predictions use unfiltered pixels, which the
    // decoder has restored by then.
    const std::uint8_t* up = y > 0 ? row - stride : zero.data();
    long best_score = -1;
    int best_type = 0;
    for (int type = 0; type < 5; ++type) {
      long score = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        // Four bytes back is the same channel of the pixel to the left; the first pixel has none
        // and uses 0.
        const int a = i >= 4 ? row[i - 4] : 0;
        const int b = up[i];
        const int c = i >= 4 ? up[i - 4] : 0;
        int pred = 0;
        switch (type) {
          case 1:
            pred = a;
            break;
          case 2:
            pred = b;
            break;
          case 3:
            pred = (a + b) / 2;
            break;
          case 4:
            pred = paeth(a, b, c);
            break;
          default:
            break;
        }
        const auto v = static_cast<std::uint8_t>(row[i] - pred);
        candidate[i] = v;
        // Bytes are weighed as signed differences: 250 stands for -6 and adds 6.
        score += v < 128 ? v : 256 - v;
      }
      // The strict comparison keeps the lowest filter number on a tie. The swap saves the winner
      // without copying; the old best left in candidate is overwritten by the next filter.
      if (best_score < 0 || score < best_score) {
        best_score = score;
        best_type = type;
        best.swap(candidate);
      }
    }
    out.push_back(static_cast<std::uint8_t>(best_type));
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out = {0x78, 0x01};  // 32 KiB window, no dictionary
  const std::vector<std::uint8_t> body = deflate_fixed(data);
  out.insert(out.end(), body.begin(), body.end());
  // Stored big-endian and on a byte boundary, which finish() has ensured by padding the deflate
  // data.
  put_be32(out, adler32(data));
  return out;
}

std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_be32(ihdr, static_cast<std::uint32_t>(width));
  put_be32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
  put_chunk(out, "IHDR", ihdr);
  // All pixels go into a single IDAT chunk, between the header, which must come first, and the
  // empty IEND.
  put_chunk(out, "IDAT", zlib_compress(filter_rows(width, height, rgba)));
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace assetgen
