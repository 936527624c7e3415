// A WAV writer for 16-bit PCM, mono or interleaved stereo.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

// A whole RIFF/WAVE file. `samples` are interleaved frames in -1..1; values
// beyond are clipped.
[[nodiscard]] std::vector<std::uint8_t> encode_wav(std::span<const float> samples, int channels,
                                                   int sample_rate);

}  // namespace assetgen
