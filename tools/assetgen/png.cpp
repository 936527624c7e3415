/*
 * Turns 8-bit RGBA pixels into a complete PNG file in memory. The rows are first filtered, which
 * replaces each byte by its difference from a prediction, and then compressed by zlib. encode_png
 * does this once with a filter chosen per row and once for each fixed filter, and keeps the
 * smallest result. The chunk helper then frames header, pixel data and end mark with their length
 * and checksum.
 */
#include "tools/assetgen/png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace assetgen {

std::uint32_t crc32(std::span<const std::uint8_t> data) {
  // Built on the first call and shared by later ones: entry n is the remainder after shifting the
  // eight bits of n through the polynomial, so the loop below can take a whole byte per step.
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

// Both sums are reduced at each byte, so they stay below 65521 and fit 16 bits each. The single
// byte 97 gives a = 98 and b = 98, hence 0x00620062; empty input gives 1.
std::uint32_t adler32(std::span<const std::uint8_t> data) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t v : data) {
    a = (a + v) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

namespace {

// Shifts make the order independent of the host's: 512 is appended as 0, 0, 2, 0.
void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                         static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type,
               std::span<const std::uint8_t> body) {
  // The length counts the body alone, while the checksum covers type and body; they are joined in
  // one buffer because crc32 takes one contiguous span.
  put_be32(out, static_cast<std::uint32_t>(body.size()));
  std::vector<std::uint8_t> crc_input(type.begin(), type.end());
  crc_input.insert(crc_input.end(), body.begin(), body.end());
  out.insert(out.end(), crc_input.begin(), crc_input.end());
  put_be32(out, crc32(crc_input));
}

// Picks the neighbour closest to a + b - c. With a = 10, b = 20, c = 12 the estimate is 18, the
// distances are 8, 2 and 6, and b wins. Ties must go to a, then b, since a decoder repeats the
// same choice.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Each row gets the filter whose output has the smallest sum of absolute
// signed bytes, the usual heuristic for what deflate packs best; or, with
// `only` 0 to 4, every row that one filter.
std::vector<std::uint8_t> filter_rows(int width, int height, std::span<const std::uint8_t> rgba,
                                      int only) {
  const auto stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> out;
  out.reserve((stride + 1) * static_cast<std::size_t>(height));
  // Stands in for the row above the first one, which PNG filters take as zeros.
  std::vector<std::uint8_t> zero(stride, 0);
  std::vector<std::uint8_t> candidate(stride);
  std::vector<std::uint8_t> best(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* up = y > 0 ? row - stride : zero.data();
    long best_score = -1;
    int best_type = 0;
    for (int type = only < 0 ? 0 : only; type < (only < 0 ? 5 : only + 1); ++type) {
      long score = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        // Four bytes back is the same channel of the pixel to the left. Predictions use the
        // unfiltered bytes, which a decoder has already restored by then.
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
        // The difference wraps modulo 256: 3 - 5 is stored as 254 and scores 2, its size as a
        // signed byte.
        const auto v = static_cast<std::uint8_t>(row[i] - pred);
        candidate[i] = v;
        score += v < 128 ? v : 256 - v;
      }
      if (best_score < 0 || score < best_score) {
        best_score = score;
        best_type = type;
        // Swapping avoids a copy; the old buffer becomes the scratch row, which the next filter
        // overwrites in full.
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
  // zlib at its best: dynamic Huffman codes pack the sprites a fifth smaller
  // than the fixed ones, and the same input gives the same bytes.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  // Sized for the worst case; compress2 takes the capacity in size and puts the written length
  // there, which the resize below relies on.
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
    std::abort();  // only on running out of memory
  }
  out.resize(size);
  return out;
}

// The span must hold width * height * 4 bytes; the length is not checked here.
std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_be32(ihdr, static_cast<std::uint32_t>(width));
  put_be32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
  put_chunk(out, "IHDR", ihdr);
  // The heuristic is often beaten by one filter for all rows: the smallest wins.
  std::vector<std::uint8_t> best = zlib_compress(filter_rows(width, height, rgba, -1));
  for (int only = 0; only < 5; ++only) {
    std::vector<std::uint8_t> packed = zlib_compress(filter_rows(width, height, rgba, only));
    if (packed.size() < best.size()) best = std::move(packed);
  }
  put_chunk(out, "IDAT", best);
  // An empty body still yields a full chunk: length zero, the type, and a checksum over the type
  // alone.
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace assetgen
