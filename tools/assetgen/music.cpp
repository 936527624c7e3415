// The background music: 24 bars at 90 beats a minute (64 seconds) in A minor,
// an eight-bar progression played three times: first a pad and bass alone
// with a sparse pluck, then a full arpeggio with a flute-like tune, then the
// tune an octave higher over a busier bass. Everything is written into a
// circular buffer, notes and echoes that run past the end wrap to the start,
// so the file loops without a seam.
#include <algorithm>
#include <array>
#include <cstdint>

#include "tools/assetgen/sounds.h"

namespace assetgen {

namespace {

constexpr int kRate = 22050;
constexpr double kBpm = 90;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 24;
constexpr int kBeatsPerBar = 4;
constexpr double kLength = kBars * kBeatsPerBar * kBeat;  // 64 s

struct Chord {
  int bass;                // MIDI note of the bass
  std::array<int, 4> pad;  // the pad's voicing
};

// Am7 | Fmaj7 | Cmaj7/E | G6 | Am7 | Dm7 | Fmaj7 | Esus4
constexpr std::array<Chord, 8> kProgression = {{
    {45, {57, 60, 64, 67}},
    {41, {53, 57, 60, 64}},
    {48, {52, 55, 59, 60}},
    {43, {55, 59, 62, 64}},
    {45, {57, 60, 64, 67}},
    {38, {53, 57, 60, 62}},
    {41, {53, 57, 60, 64}},
    {40, {52, 57, 59, 64}},
}};

// A minor pentatonic over two octaves from A4: the tune's notes.
constexpr std::array<int, 11> kPentatonic = {57, 60, 62, 64, 67, 69, 72, 74, 76, 79, 81};

double freq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

class Mix {
 public:
  Mix() : left_(frames(), 0.f), right_(frames(), 0.f) {}

  [[nodiscard]] static std::size_t frames() { return samples_for(kLength, kRate); }

  // Adds a sample at frame i (wrapping) with a pan from -1 (left) to 1 (right).
  void add(std::size_t i, float v, float pan) {
    const std::size_t k = i % left_.size();
    const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
    left_[k] += v * std::cos(angle);
    right_[k] += v * std::sin(angle);
  }
  std::vector<float>& left() { return left_; }
  std::vector<float>& right() { return right_; }

 private:
  std::vector<float> left_, right_;
};

std::size_t frame_at(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// A warm pad: two slightly detuned voices spread left and right, soft
// harmonics, slow swell and long release.
void pad(Mix& mix, int note, double start, double length, float level) {
  constexpr double kRelease = 1.6;
  const double total = length + kRelease;
  const std::size_t n = frame_at(total), first = frame_at(start);
  for (const auto& [cents, pan] : std::array<std::array<float, 2>, 2>{{{-7, -0.55f}, {7, 0.55f}}}) {
    const double f = freq(note) * std::pow(2.0, cents / 1200.0);
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      float env = static_cast<float>(std::min(1.0, t / 1.2));
      env = env * env * (3 - 2 * env);
      if (t > length) env *= static_cast<float>(std::exp(-(t - length) / 0.5));
      float v = 0;
      for (int h = 1; h <= 5; ++h)
        v += static_cast<float>(std::sin(kTwoPi * f * h * t + h * 0.7)) /
             std::pow(static_cast<float>(h), 1.7f);
      const float drift = 1 + 0.08f * static_cast<float>(std::sin(kTwoPi * 0.21 * t + note));
      mix.add(first + i, v * env * level * drift, pan);
    }
  }
}

// A plucked string: bright at the start, upper harmonics dying first.
void pluck(Mix& mix, std::vector<float>* echo_bus, int note, double start, float level, float pan) {
  const double f = freq(note);
  const std::size_t n = frame_at(1.6), first = frame_at(start);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    float v = 0;
    for (int h = 1; h <= 7; ++h) {
      const float decay = static_cast<float>(std::exp(-t * (2.2 + 1.6 * h)));
      v +=
          static_cast<float>(std::sin(kTwoPi * f * h * 1.0007 * t)) * decay / static_cast<float>(h);
    }
    const float attack = static_cast<float>(std::min(1.0, t / 0.004));
    const float tail = i + frame_at(0.05) > n
                           ? static_cast<float>(n - i) / static_cast<float>(frame_at(0.05))
                           : 1.f;
    const float s = v * attack * tail * level;
    mix.add(first + i, s, pan);
    if (echo_bus) (*echo_bus)[(first + i) % echo_bus->size()] += s;
  }
}

// A round bass: sine with a touch of second and third harmonic.
void bass(Mix& mix, int note, double start, double length, float level) {
  const double f = freq(note);
  const double total = length + 0.12;
  const std::size_t n = frame_at(total), first = frame_at(start);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    float env = static_cast<float>(std::min(1.0, t / 0.015) * (0.55 + 0.45 * std::exp(-t / 0.35)));
    if (t > length) env *= static_cast<float>(std::max(0.0, 1 - (t - length) / 0.12));
    const double p = kTwoPi * f * t;
    const float v =
        static_cast<float>(std::sin(p) + 0.28 * std::sin(2 * p) + 0.08 * std::sin(3 * p));
    mix.add(first + i, v * env * level, -0.05f);
  }
}

// A breathy flute-like tune: sine and odd harmonics, gentle vibrato that
// grows in, a little noise on the attack.
void flute(Mix& mix, int note, double start, double length, float level, Noise& breath) {
  const double f = freq(note);
  const double total = length + 0.3;
  const std::size_t n = frame_at(total), first = frame_at(start);
  Biquad air = Biquad::bandpass(static_cast<float>(f * 2), 2.f, kRate);
  double p = 0;  // the phase is summed, so that the vibrato bends the pitch and no more
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    float env = static_cast<float>(std::min(1.0, t / 0.06));
    if (t > length) env *= static_cast<float>(std::exp(-(t - length) / 0.09));
    const double vib = 1 + 0.004 * std::min(1.0, t / 0.5) * std::sin(kTwoPi * 5.2 * t);
    p += kTwoPi * f * vib / kRate;
    float v = static_cast<float>(std::sin(p) + 0.18 * std::sin(3 * p) + 0.06 * std::sin(5 * p));
    v += air(breath()) * 0.5f * static_cast<float>(std::exp(-t / 0.08));
    mix.add(first + i, v * env * level, 0.2f);
  }
}

// A soft shaker tick on the off-beats.
void shaker(Mix& mix, double start, float level, Noise& noise) {
  Biquad hp = Biquad::highpass(6500, 0.7f, kRate);
  const std::size_t n = frame_at(0.06), first = frame_at(start);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float env = static_cast<float>(std::min(1.0, t / 0.004) * std::exp(-t / 0.018));
    mix.add(first + i, hp(noise()) * env * level, 0.3f);
  }
}

// Runs a recirculating effect over the buffer twice, keeping the second pass,
// so that its tail from the end of the loop is already there at the start.
template <class Effect>
std::vector<float> circular(const std::vector<float>& in, Effect effect) {
  std::vector<float> out(in.size());
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < in.size(); ++i) {
      const float y = effect(in[i]);
      if (pass == 1) out[i] = y;
    }
  return out;
}

// A small Schroeder reverb: four parallel damped combs and two allpasses.
class Reverb {
 public:
  explicit Reverb(int spread) {
    for (const int len : {1116, 1188, 1277, 1356})
      combs_.push_back({std::vector<float>(static_cast<std::size_t>((len + spread) / 2)), 0, 0});
    for (const int len : {556, 441})
      allpasses_.push_back({std::vector<float>(static_cast<std::size_t>((len + spread) / 2)), 0});
  }
  float operator()(float x) {
    float sum = 0;
    for (Comb& c : combs_) {
      float& slot = c.line[c.pos];
      const float y = slot;
      c.damp = y * 0.6f + c.damp * 0.4f;
      slot = x * 0.015f + c.damp * 0.82f;
      c.pos = (c.pos + 1) % c.line.size();
      sum += y;
    }
    for (AllPass& a : allpasses_) {
      float& slot = a.line[a.pos];
      const float buffered = slot;
      slot = sum + buffered * 0.5f;
      sum = buffered - sum;
      a.pos = (a.pos + 1) % a.line.size();
    }
    return sum;
  }

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos;
    float damp;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allpasses_;
};

// A tiny generator for the tune; the same seed always gives the same tune.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  int roll(int sides) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(sides));
  }

 private:
  std::uint32_t state_;
};

// The index in kPentatonic of the tune note nearest to a chord tone.
int nearest_scale_step(int midi) {
  int best = 0;
  for (int i = 0; i < static_cast<int>(kPentatonic.size()); ++i)
    if (std::abs(kPentatonic[static_cast<std::size_t>(i)] - midi) <
        std::abs(kPentatonic[static_cast<std::size_t>(best)] - midi))
      best = i;
  return best;
}

}  // namespace

Sound make_music() {
  Mix mix;
  std::vector<float> echo_bus(Mix::frames(), 0.f);
  Noise breath(97), shake(98);
  Dice dice(2718);

  // The tune is made once for eight bars and played in both later sections,
  // the second time an octave up.
  struct TuneNote {
    double beat;  // from the start of the eight bars
    double beats;
    int step;  // index into kPentatonic
  };
  std::vector<TuneNote> tune;
  {
    // rhythms of one bar, in beats: (start, length)
    const std::array<std::vector<std::array<double, 2>>, 4> rhythms = {{
        {{0, 1.5}, {1.5, 0.5}, {2, 2}},
        {{0, 1}, {1, 1}, {2, 1.5}, {3.5, 0.5}},
        {{0.5, 1.5}, {2, 2}},
        {{0, 3}, {3, 1}},
    }};
    int step = 4;
    for (int bar = 0; bar < 8; ++bar) {
      const auto& rhythm =
          rhythms[static_cast<std::size_t>(bar % 2 == 1 ? 3 - (bar / 2) % 2 * 2 : dice.roll(3))];
      const Chord& chord = kProgression[static_cast<std::size_t>(bar)];
      for (std::size_t k = 0; k < rhythm.size(); ++k) {
        if (k == 0) {
          // strong beats land on the chord tone nearest to where the tune is
          int best = -1;
          for (const int tone : chord.pad)
            for (const int octave : {12, 24}) {
              const int s = nearest_scale_step(tone + octave);
              if (kPentatonic[static_cast<std::size_t>(s)] != tone + octave) continue;
              if (best < 0 || std::abs(s - step) < std::abs(best - step) ||
                  (std::abs(s - step) == std::abs(best - step) && dice.roll(2) == 0))
                best = s;
            }
          if (best >= 0) step = std::clamp(best, 1, 9);
        } else {
          // passing notes move by a step or two, drifting back towards the
          // middle of the range so the tune neither climbs nor sinks for long
          const int dir = step >= 7 ? -1 : step <= 2 ? 1 : (dice.roll(2) == 0 ? -1 : 1);
          step = std::clamp(step + dir * (1 + dice.roll(3) / 2), 0, 9);
        }
        tune.push_back({bar * 4.0 + rhythm[k][0], rhythm[k][1], step});
      }
    }
    // the phrase comes to rest on A
    tune.back().step = 5;
  }

  for (int bar = 0; bar < kBars; ++bar) {
    const int section = bar / 8;
    const Chord& chord = kProgression[static_cast<std::size_t>(bar % 8)];
    const double t0 = bar * kBeatsPerBar * kBeat;
    const double bar_length = kBeatsPerBar * kBeat;

    for (const int note : chord.pad) pad(mix, note, t0, bar_length, section == 0 ? 0.05f : 0.042f);

    // bass: root on one, fifth or octave on three; the last section walks
    if (section < 2) {
      bass(mix, chord.bass, t0, 2 * kBeat * 0.95, 0.3f);
      bass(mix, chord.bass + (bar % 2 ? 12 : 7), t0 + 2 * kBeat, 2 * kBeat * 0.95, 0.24f);
    } else {
      const std::array<int, 4> walk = {0, 7, 12, 10};
      for (int b = 0; b < 4; ++b)
        bass(mix, chord.bass + walk[static_cast<std::size_t>(b)], t0 + b * kBeat, kBeat * 0.85,
             b == 0 ? 0.3f : 0.22f);
    }

    // arpeggio over the chord tones an octave up
    std::array<int, 8> arp{};
    const std::array<int, 8> shape = {0, 1, 2, 3, 2, 1, 3, 2};
    for (std::size_t k = 0; k < 8; ++k)
      arp[k] =
          chord.pad[static_cast<std::size_t>(shape[k])] + 12 + (k == 3 && section == 2 ? 12 : 0);
    for (int k = 0; k < 8; ++k) {
      const bool on = section == 0 ? (k % 2 == 0) : true;
      if (!on) continue;
      const float accent = k % 2 == 0 ? 1.f : 0.7f;
      const float level = (section == 0 ? 0.11f : 0.13f) * accent;
      pluck(mix, &echo_bus, arp[static_cast<std::size_t>(k)], t0 + k * kBeat / 2, level,
            k % 2 ? 0.4f : -0.4f);
    }

    if (section > 0)
      for (int k = 0; k < 4; ++k)
        shaker(mix, t0 + (k + 0.5) * kBeat, section == 1 ? 0.05f : 0.07f, shake);
  }

  // the tune in sections two and three
  for (int section = 1; section < 3; ++section) {
    const double base = section * 8 * kBeatsPerBar * kBeat;
    for (const TuneNote& n : tune) {
      const int note = kPentatonic[static_cast<std::size_t>(n.step)] + (section == 2 ? 12 : 0);
      flute(mix, note, base + n.beat * kBeat, n.beats * kBeat * 0.92, section == 1 ? 0.16f : 0.11f,
            breath);
    }
  }

  // a dotted-eighth ping-pong echo on the plucks
  const std::size_t delay = frame_at(0.75 * kBeat);
  {
    std::vector<float> line_l(delay, 0.f), line_r(delay, 0.f);
    std::size_t pos = 0;
    std::vector<float> out_l(echo_bus.size()), out_r(echo_bus.size());
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < echo_bus.size(); ++i) {
        const float from_l = line_l[pos], from_r = line_r[pos];
        line_l[pos] = echo_bus[i] + from_r * 0.42f;
        line_r[pos] = from_l * 0.42f;
        pos = (pos + 1) % delay;
        if (pass == 1) out_l[i] = from_l, out_r[i] = from_r;
      }
    for (std::size_t i = 0; i < echo_bus.size(); ++i) {
      mix.left()[i] += out_l[i] * 0.35f;
      mix.right()[i] += out_r[i] * 0.35f;
    }
  }

  // room
  const std::vector<float> wet_l = circular(mix.left(), Reverb(0));
  const std::vector<float> wet_r = circular(mix.right(), Reverb(23 * 2));

  Sound s;
  s.channels = 2;
  s.rate = kRate;
  s.samples.resize(Mix::frames() * 2);
  for (std::size_t i = 0; i < Mix::frames(); ++i) {
    s.samples[2 * i] = mix.left()[i] + wet_l[i] * 0.9f;
    s.samples[2 * i + 1] = mix.right()[i] + wet_r[i] * 0.9f;
  }
  // No fades: the loop is continuous end to start. Only the level is set.
  finish(s, 0, 0, -3);
  return s;
}

}  // namespace assetgen
