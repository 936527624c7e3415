// The pieces the sounds are built from: filters, envelopes, deterministic
// noise and the finishing steps (fades against clicks, peak level).
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace assetgen {

inline constexpr int kEffectRate = 44100;
inline constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A rendered sound: interleaved frames of `channels` samples in -1..1.
struct Sound {
  std::vector<float> samples;
  int channels = 1;
  int rate = kEffectRate;

  [[nodiscard]] double seconds() const {
    return static_cast<double>(samples.size()) / channels / rate;
  }
};

// A second-order filter (the usual audio cookbook forms).
class Biquad {
 public:
  [[nodiscard]] static Biquad lowpass(float freq, float q, float rate);
  [[nodiscard]] static Biquad highpass(float freq, float q, float rate);
  [[nodiscard]] static Biquad bandpass(float freq, float q, float rate);
  float operator()(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }
  // Moves the corner without clearing the state, for sweeps.
  void retune(const Biquad& other) {
    b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// White noise in -1..1 from a fixed seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float operator()() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.f - 1.f;
  }

 private:
  std::uint32_t state_;
};

// Attack, then exponential decay with time constant `decay` (seconds).
[[nodiscard]] inline float env_ad(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A smooth rise over `rise` seconds and fall over the last `fall` seconds of `length`.
[[nodiscard]] float env_swell(float t, float length, float rise, float fall);

// Number of samples in `seconds` at `rate`.
[[nodiscard]] inline std::size_t samples_for(double seconds, int rate) {
  return static_cast<std::size_t>(std::lround(seconds * rate));
}

// Short raised-cosine fades at both ends so that the sound starts and stops
// at silence, then scales it so that its peak sits at `peak_db` dBFS.
void finish(Sound& sound, float fade_in_ms, float fade_out_ms, float peak_db = -3);

// The largest absolute sample.
[[nodiscard]] float peak(const Sound& sound);

}  // namespace assetgen
