/*
 * Builds a complete PCM file in memory: a 44-byte header whose sizes are computed up front, then
 * the samples as 16-bit integers.
 */
#include "tools/assetgen/wav.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {

namespace {

// Shifting puts the low byte first whatever the host's byte order: 0x0102 in two bytes becomes 02
// 01.
void put_le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

std::vector<std::uint8_t> encode_wav(std::span<const float> samples, int channels,
                                     int sample_rate) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto block_align = static_cast<std::uint32_t>(channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  put_tag(out, "RIFF");
  // Counts everything after this field: 100 mono samples give 200 data bytes, 236 here and 244 in
  // total.
  put_le(out, 36 + data_bytes, 4);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_le(out, 16, 4);  // PCM format chunk size
  put_le(out, 1, 2);   // PCM
  put_le(out, static_cast<std::uint32_t>(channels), 2);
  put_le(out, static_cast<std::uint32_t>(sample_rate), 4);
  put_le(out, static_cast<std::uint32_t>(sample_rate) * block_align, 4);
  put_le(out, block_align, 2);
  put_le(out, 16, 2);  // bits per sample
  put_tag(out, "data");
  put_le(out, data_bytes, 4);
  for (const float s : samples) {
    // Clamping first keeps the result within -32767..32767, so the cast to 16 bits cannot wrap.
    const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
    put_le(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffffu, 2);
  }
  return out;
}

}  // namespace assetgen
