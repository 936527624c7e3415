// The effects. Each is rendered sample by sample from a few oscillators and
// filtered noise with its own envelope, then faded at both ends and set to a
// -3 dBFS peak (the game scales each by its own volume on top).
#include "tools/assetgen/sounds.h"

#include <array>

namespace assetgen {

namespace {

constexpr float kRate = kEffectRate;

Sound mono(double seconds) {
  Sound s;
  s.samples.assign(samples_for(seconds, kEffectRate), 0.f);
  return s;
}

float time_of(std::size_t i) { return static_cast<float>(i) / kRate; }

// Takes the fizz off the top: two lowpass stages, 24 dB per octave.
void soften(Sound& s, float corner) {
  Biquad a = Biquad::lowpass(corner, 0.707f, kRate), b = Biquad::lowpass(corner, 0.707f, kRate);
  for (float& v : s.samples) v = b(a(v));
}

// A pick on earth: a bright click, a dull knock and a little grit.
Sound mines_block() {
  Sound s = mono(0.12);
  Noise noise(11);
  Biquad click = Biquad::bandpass(3200, 1.2f, kRate);
  Biquad grit = Biquad::lowpass(1400, 0.7f, kRate);
  float phase = 0;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    const float n = noise();
    const float knock_freq = 190 * std::exp(-t * 18) + 110;
    phase += kTwoPi * knock_freq / kRate;
    const float knock = std::sin(phase) * env_ad(t, 0.001f, 0.022f);
    const float tick = click(n) * env_ad(t, 0.0005f, 0.006f) * 2.2f;
    const float dust = grit(n) * env_ad(t, 0.002f, 0.035f) * 0.9f;
    s.samples[i] = knock * 0.8f + tick + dust;
  }
  soften(s, 6500);
  finish(s, 0.5f, 20);
  return s;
}

// A block giving way: a low thump, then a patter of falling crumbs that thins out.
Sound destroys_block() {
  Sound s = mono(0.35);
  Noise noise(23);
  Noise scatter(29);
  Biquad body = Biquad::lowpass(900, 0.8f, kRate);
  Biquad crumbs = Biquad::bandpass(1800, 0.9f, kRate);
  float phase = 0;
  float crumb_env = 0;
  // each crumb is a short burst; the gaps between them widen as the pile settles
  float next_crumb = 0.01f, gap = 0.011f;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    const float n = noise();
    phase += kTwoPi * (120 * std::exp(-t * 9) + 55) / kRate;
    const float thump = std::sin(phase) * env_ad(t, 0.002f, 0.06f);
    const float rumble = body(n) * env_ad(t, 0.004f, 0.09f) * 1.2f;
    if (t >= next_crumb) {
      crumb_env = (0.55f + 0.45f * (scatter() * 0.5f + 0.5f)) * std::exp(-t * 3.5f);
      gap *= 1.16f;
      next_crumb = t + gap * (0.6f + 0.8f * (scatter() * 0.5f + 0.5f));
    }
    crumb_env *= 0.9975f;
    const float crumb = crumbs(n) * crumb_env * 1.6f;
    s.samples[i] = thump * 0.9f + rumble + crumb;
  }
  soften(s, 5000);
  finish(s, 0.5f, 40);
  return s;
}

// The jet: a hiss over a low thrum. The robot starts it again on every frame
// it flies (60 a second) and the mixer lets the copies overlap, so each copy
// is a burst that starts at full level and dies away: overlapped, they add up
// to a steady roar that fades out naturally when the robot lets go. The thrum
// is at 60 Hz and its harmonics, so copies started a frame apart meet in step.
Sound jetpack() {
  Sound s = mono(0.25);
  Noise noise(37);
  Biquad hiss = Biquad::bandpass(2400, 0.6f, kRate);
  Biquad roar = Biquad::lowpass(420, 0.9f, kRate);
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    const float n = noise();
    const float p = kTwoPi * 60 * t;
    const float thrum = (std::sin(p) + 0.5f * std::sin(2 * p) + 0.25f * std::sin(3 * p)) * 0.45f;
    const float level = env_ad(t, 0.0015f, 0.045f);
    s.samples[i] = (hiss(n) * 0.9f + roar(n) * 1.6f + thrum) * level;
  }
  soften(s, 4200);
  finish(s, 1, 20);
  return s;
}

// A bell partial set: a few inharmonic sines with their own decays.
float bell(float t, float f) {
  constexpr std::array<std::array<float, 3>, 4> kPartials = {{
      {1.0f, 1.0f, 0.35f},
      {2.0f, 0.5f, 0.18f},
      {2.76f, 0.35f, 0.12f},
      {5.4f, 0.08f, 0.04f},
  }};
  float sum = 0;
  for (const auto& [ratio, amp, decay] : kPartials)
    sum += amp * std::sin(kTwoPi * f * ratio * t) * env_ad(t, 0.002f, decay);
  return sum;
}

// "Ka-ching": a metallic clack, then two bright chimes a fourth apart.
Sound buy() {
  Sound s = mono(0.5);
  Noise noise(41);
  Biquad clack = Biquad::bandpass(4500, 2.f, kRate);
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    const float ka = clack(noise()) * env_ad(t, 0.0008f, 0.012f) * 2.5f;
    const float ching = bell(t - 0.07f, 1568) * 0.7f + bell(t - 0.12f, 2093) * 0.8f;
    s.samples[i] = ka + (t >= 0.07f ? ching : 0.f);
  }
  soften(s, 9000);
  finish(s, 0.5f, 60);
  return s;
}

// Recharging at home: a soft hum that climbs a chord. The home starts it
// again on every frame while it recharges, and the copies overlap, so it is
// built of partials on multiples of 60 Hz (copies a frame apart meet in step
// and add up to one steady, shimmering chord) and it is kept short, since
// every copy holds a mixer channel while it sounds.
Sound goes_home() {
  Sound s = mono(0.45);
  // (multiple of 60 Hz, entry time, level): a B major chord rising from B3
  constexpr std::array<std::array<float, 3>, 6> kPartials = {{
      {4, 0.0f, 1.0f},
      {6, 0.05f, 0.7f},
      {8, 0.10f, 0.55f},
      {10, 0.15f, 0.4f},
      {12, 0.20f, 0.3f},
      {16, 0.25f, 0.2f},
  }};
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    float v = 0;
    for (const auto& [multiple, entry, level] : kPartials) {
      const float local = t - entry;
      if (local < 0) continue;
      // each partial swells in and fades, so the climb is heard as a rise
      const float env = std::min(1.f, local / 0.02f) * std::exp(-local / 0.06f);
      v += level * env * std::sin(kTwoPi * 60 * multiple * t);
    }
    s.samples[i] = v;
  }
  // Layered every frame at half the sound volume, the copies add up to about
  // five times one copy's peak; this level puts that steady chord near -3 dBFS.
  finish(s, 2, 30, -17);
  return s;
}

// The charge going off: a crack, a falling sub thump, a roar whose brightness
// closes down as it dies, and rubble pattering down in the tail. The thump is
// driven into soft clipping so that its overtones carry it on small speakers,
// and the roar never closes below a few hundred hertz for the same reason.
Sound tnt() {
  Sound s = mono(1.2);
  Noise noise(53);
  Noise rubble_noise(54);
  Biquad rumble = Biquad::lowpass(2200, 0.7f, kRate);
  Biquad rumble2 = Biquad::lowpass(2200, 0.7f, kRate);
  Biquad rubble_tone = Biquad::bandpass(1400, 1.2f, kRate);
  float phase = 0;
  float rubble = 0;  // the envelope of the last pebble
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    const float n = noise();
    if (i % 64 == 0) {
      const float corner = 260 + 2200 * std::exp(-t * 5);
      rumble.retune(Biquad::lowpass(corner, 0.7f, kRate));
      rumble2.retune(Biquad::lowpass(corner, 0.7f, kRate));
    }
    phase += kTwoPi * (40 + 75 * std::exp(-t * 9)) / kRate;
    const float sub = std::tanh(1.8f * std::sin(phase)) * env_ad(t, 0.004f, 0.32f) * 0.9f;
    const float body =
        rumble2(rumble(n)) * (env_ad(t, 0.003f, 0.22f) * 1.8f + env_ad(t, 0.04f, 0.55f) * 0.8f);
    const float crack = n * env_ad(t, 0.0005f, 0.012f) * 0.8f;
    // now and then a pebble lands, fewer and softer as the tail goes on
    const float r = rubble_noise();
    if (t > 0.12f && t < 1.0f && r > 1 - 0.0009f * std::exp(-(t - 0.12f) * 2.5f)) rubble = 1;
    rubble *= 0.9965f;
    const float pebbles = rubble_tone(rubble_noise()) * rubble * 0.5f * std::exp(-t * 1.5f);
    s.samples[i] = sub + body + crack + pebbles;
  }
  finish(s, 0.5f, 250);
  return s;
}

// A soft blip: a sine that glides up a fifth with a short bell-like tail.
Sound menu_select() {
  Sound s = mono(0.15);
  float phase = 0;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    const float f = 880 * (1 + 0.5f * (1 - std::exp(-t * 60)));
    phase += kTwoPi * f / kRate;
    s.samples[i] = (std::sin(phase) + 0.2f * std::sin(2 * phase)) * env_ad(t, 0.003f, 0.04f);
  }
  finish(s, 1, 30);
  return s;
}

// The robot taking a blow: a metal clank that drops in pitch, under a short
// crunch, low enough to sit apart from the picks and the blasts.
Sound hurt() {
  Sound s = mono(0.2);
  Noise noise(41);
  Biquad crunch = Biquad::bandpass(900, 1.1f, kRate);
  float body = 0, ring = 0;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    body += kTwoPi * (260 * std::exp(-t * 14) + 90) / kRate;
    ring += kTwoPi * 1180 * (1 - 0.25f * t) / kRate;
    const float clank = std::sin(body) * env_ad(t, 0.002f, 0.09f);
    const float metal = std::sin(ring) * env_ad(t, 0.001f, 0.04f) * 0.35f;
    const float grit = crunch(noise()) * env_ad(t, 0.001f, 0.05f) * 1.4f;
    s.samples[i] = clank + metal + grit;
  }
  soften(s, 4500);
  finish(s, 1, 40);
  return s;
}

// A pick on something it cannot bite: a dull, low knock with no grit.
Sound knock() {
  Sound s = mono(0.1);
  Noise noise(53);
  Biquad thud = Biquad::lowpass(500, 0.8f, kRate);
  float phase = 0;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const float t = time_of(i);
    phase += kTwoPi * (140 * std::exp(-t * 30) + 70) / kRate;
    const float tone = std::sin(phase) * env_ad(t, 0.001f, 0.03f);
    const float tap = thud(noise()) * env_ad(t, 0.0005f, 0.01f) * 1.5f;
    s.samples[i] = tone + tap;
  }
  soften(s, 2500);
  finish(s, 0.5f, 20);
  return s;
}

struct Entry {
  std::string_view name;
  SoundMakerFn make;
};

constexpr std::array kSounds = {
    Entry{"player_mines_block", mines_block},
    Entry{"player_mines_and_destroys_block", destroys_block},
    Entry{"jetpack_boosters_running", jetpack},
    Entry{"player_buy_something_at_shop", buy},
    Entry{"player_goes_home", goes_home},
    Entry{"player_uses_tnt_special", tnt},
    Entry{"menu_selection_made", menu_select},
    Entry{"player_hurt", hurt},
    Entry{"block_knock", knock},
    Entry{"sound_background_default", make_music},
};

}  // namespace

std::optional<SoundMakerFn> find_sound_maker(std::string_view name) {
  for (const Entry& e : kSounds)
    if (e.name == name) return e.make;
  return std::nullopt;
}

}  // namespace assetgen
