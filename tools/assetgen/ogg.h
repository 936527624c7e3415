// OGG Vorbis for the music: a minute of stereo is a few hundred kilobytes
// instead of megabytes, which matters for a page loaded over a phone network.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

// Vorbis quality (-0.1 to 1). The music: near 34 kbit/s for its 22050 Hz
// stereo. The effects are short and sharp at 44100 Hz mono: a little higher.
inline constexpr float kMusicQuality = 0.1f;
inline constexpr float kEffectQuality = 0.4f;

// A whole OGG Vorbis file at a variable bit rate of the given quality (-0.1 to
// 1). `samples` are interleaved frames in -1..1. The same input gives the same
// bytes (the stream serial number is fixed).
[[nodiscard]] std::vector<std::uint8_t> encode_ogg(std::span<const float> samples, int channels,
                                                   int sample_rate, float quality);

// The decoded frames of an OGG Vorbis file, interleaved, as 16-bit values;
// empty when the bytes are not one.
struct DecodedSound {
  int channels = 0;
  int rate = 0;
  std::vector<std::int16_t> samples;
};
[[nodiscard]] DecodedSound decode_ogg(std::span<const std::uint8_t> bytes);

}  // namespace assetgen
