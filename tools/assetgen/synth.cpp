/*
 * Computes filter coefficients, a swell envelope and the finishing pass for sample buffers. Each
 * Biquad factory returns a filter with cleared state, to be run sample by sample or passed to
 * retune during a sweep. finish edits the buffer in place, fading first and then scaling by what
 * peak measures.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>

namespace assetgen {

namespace {

// Values before division by a0, which leaves the per-sample filter without a division.
struct Coeffs {
  float b0, b1, b2, a0, a1, a2;
};

}  // namespace

// The three forms share the same pole pair; only the zeros differ.
Biquad Biquad::lowpass(float freq, float q, float rate) {
  const float w = kTwoPi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  // The b terms and the a terms both sum to 2 - 2cw, so a constant input settles at gain 1.
  const Coeffs c{(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
  Biquad f;
  f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0,
  f.a2_ = c.a2 / c.a0;
  return f;
}

Biquad Biquad::highpass(float freq, float q, float rate) {
  const float w = kTwoPi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  // The b terms sum to zero, so a constant offset is removed.
  const Coeffs c{(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
  Biquad f;
  f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0,
  f.a2_ = c.a2 / c.a0;
  return f;
}

Biquad Biquad::bandpass(float freq, float q, float rate) {
  const float w = kTwoPi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  const Coeffs c{alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
  Biquad f;
  f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0,
  f.a2_ = c.a2 / c.a0;
  return f;
}

float env_swell(float t, float length, float rise, float fall) {
  if (t < 0 || t > length) return 0;
  float k = 1;
  // A zero rise or fall never enters its branch, so neither divides by zero; where the ramps
  // overlap, their factors multiply.
  if (t < rise) k *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / rise);
  if (t > length - fall)
    k *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * (length - t) / fall);
  return k;
}

float peak(const Sound& sound) {
  float p = 0;
  for (const float s : sound.samples) p = std::max(p, std::abs(s));
  return p;
}

void finish(Sound& sound, float fade_in_ms, float fade_out_ms, float peak_db) {
  const auto frames = sound.samples.size() / static_cast<std::size_t>(sound.channels);
  // Capped at the sound's length, so a long fade stays inside the buffer.
  const auto fade_in = std::min(frames, samples_for(fade_in_ms / 1000.0, sound.rate));
  const auto fade_out = std::min(frames, samples_for(fade_out_ms / 1000.0, sound.rate));
  const auto ch = static_cast<std::size_t>(sound.channels);
  for (std::size_t i = 0; i < fade_in; ++i) {
    const float k = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) /
                                           static_cast<float>(fade_in));
    for (std::size_t c = 0; c < ch; ++c) sound.samples[i * ch + c] *= k;
  }
  for (std::size_t i = 0; i < fade_out; ++i) {
    const float k = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) /
                                           static_cast<float>(fade_out));
    const std::size_t f = frames - 1 - i;
    for (std::size_t c = 0; c < ch; ++c) sound.samples[f * ch + c] *= k;
  }
  // Measured after the fades, since they may have lowered the loudest sample.
  const float p = peak(sound);
  if (p <= 0) return;
  // At -3 dB the target is about 0.708, so a peak of 0.5 gets a gain near 1.41.
  const float gain = std::pow(10.f, peak_db / 20.f) / p;
  for (float& s : sound.samples) s *= gain;
}

}  // namespace assetgen
