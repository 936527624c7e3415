// The asset generator: its PNG and WAV writers read back through the same
// SDL loaders the game uses, and the committed assets match the catalog, keep
// clear the places the game draws over, and are what the generator makes now.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/catalog.h"
#include "economy/home.h"
#include "economy/shop.h"
#include "tools/assetgen/icon.h"
#include "tools/assetgen/ogg.h"
#include "tools/assetgen/png.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/sprites.h"
#include "tools/assetgen/wav.h"

namespace assetgen {
namespace {

const std::string kAssets = ROCKBORE_SOURCE_ASSETS;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A decoded picture as plain RGBA bytes.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  [[nodiscard]] std::uint8_t alpha(int x, int y) const {
    return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                    4 +
                3];
  }
};

Decoded from_surface(SDL_Surface* loaded) {
  Decoded d;
  if (!loaded) return d;
  const Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(loaded);
  if (!rgba) return d;
  d.width = rgba->w;
  d.height = rgba->h;
  d.rgba.resize(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) * 4);
  for (int y = 0; y < d.height; ++y)
    std::memcpy(d.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(d.width) * 4);
  return d;
}

Decoded decode_png(const std::vector<std::uint8_t>& bytes) {
  return from_surface(
      IMG_LoadPNG_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))));
}

Decoded load_sprite(std::string_view name) {
  return from_surface(IMG_Load((kAssets + "/sprites/" + std::string(name) + ".png").c_str()));
}

const engine::SpriteInfo& sprite_info(std::string_view name) {
  for (const engine::SpriteInfo& s : assets::kSprites)
    if (s.name == name) return s;
  ADD_FAILURE() << "no catalog entry " << name;
  return assets::kSprites[0];
}

// A loaded WAV: its format and samples.
struct Wav {
  bool ok = false;
  SDL_AudioSpec audio{};
  std::vector<std::int16_t> samples;
};

Wav load_wav(SDL_RWops* rw) {
  Wav w;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &w.audio, &buf, &len)) return w;
  w.ok = true;
  w.samples.resize(len / 2);
  std::memcpy(w.samples.data(), buf, len / 2 * 2);
  SDL_FreeWAV(buf);
  return w;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
    bytes.resize(static_cast<std::size_t>(SDL_RWsize(rw)));
    SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
  }
  return bytes;
}

// A committed sound decoded (OGG Vorbis).
Wav load_sound(const engine::SoundInfo& s) {
  const std::string path = kAssets + "/sounds/" + s.file_name();
  const DecodedSound d = decode_ogg(read_file(path));
  Wav w;
  w.ok = d.channels > 0;
  w.audio.format = AUDIO_S16LSB;
  w.audio.channels = static_cast<Uint8>(d.channels);
  w.audio.freq = d.rate;
  w.samples = d.samples;
  return w;
}

const engine::SoundInfo& music_info() {
  for (const engine::SoundInfo& s : assets::kSounds)
    if (s.music) return s;
  ADD_FAILURE() << "no music in the catalog";
  return assets::kSounds[0];
}

class AssetgenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
};

TEST(ChecksumTest, MatchTheReferenceValues) {
  struct Case {
    std::string_view input;
    std::uint32_t crc;
    std::uint32_t adler;
  } const cases[] = {
      {"", 0x00000000u, 0x00000001u},
      {"123456789", 0xCBF43926u, 0x091E01DEu},
      {"Wikipedia", 0xADAAC02Eu, 0x11E60398u},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes(c.input.begin(), c.input.end());
    EXPECT_EQ(crc32(bytes), c.crc) << c.input;
    EXPECT_EQ(adler32(bytes), c.adler) << c.input;
  }
  // Adler-32's sums wrap at 65521: a long run of 0xff bytes crosses it many times.
  const std::vector<std::uint8_t> ones(100000, 0xff);
  std::uint64_t a = 1, b = 0;
  for (const std::uint8_t v : ones) a = (a + v) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(adler32(ones), static_cast<std::uint32_t>(b << 16 | a));
}

// Pictures that stress different parts of the encoder: flat areas (long
// matches, distances past 258), noise (literals only), gradients (the row
// filters), soft alpha, one pixel, and a picture wider than the 32 KiB window.
TEST_F(AssetgenTest, PngRoundTripsThroughSdlImage) {
  struct Case {
    const char* name;
    int width, height;
    std::uint8_t (*byte)(int x, int y, int channel);
  } const cases[] = {
      {"flat", 64, 40,
       [](int, int, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : 90); }},
      {"noise", 37, 29,
       [](int x, int y, int c) {
         return static_cast<std::uint8_t>((x * 7919 + y * 104729 + c * 31) * 2654435761u >> 24);
       }},
      {"gradient", 200, 50,
       [](int x, int y, int c) {
         return static_cast<std::uint8_t>(c == 3 ? 255 - y * 5 : x + y * c);
       }},
      {"single", 1, 1, [](int, int, int c) { return static_cast<std::uint8_t>(40 * c + 7); }},
      {"wide stripes", 9000, 3,
       [](int x, int y, int c) { return static_cast<std::uint8_t>(((x / 13) % 5) * 50 + y + c); }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int ch = 0; ch < 4; ++ch) rgba.push_back(c.byte(x, y, ch));
    const Decoded d = decode_png(encode_png(c.width, c.height, rgba));
    ASSERT_EQ(d.width, c.width) << c.name << ": " << IMG_GetError();
    ASSERT_EQ(d.height, c.height) << c.name;
    EXPECT_EQ(d.rgba, rgba) << c.name;
  }
}

TEST(DeflateTest, RepetitiveDataPacksSmall) {
  // A flat 100 × 100 picture is 40 KB raw; with matches it must shrink to a
  // small fraction (stored blocks would make it larger, not smaller).
  const std::vector<std::uint8_t> flat(40000, 0x42);
  EXPECT_LT(zlib_compress(flat).size(), 400u);
}

TEST_F(AssetgenTest, WavReadsBackWithItsFormatAndClippedSamples) {
  struct Case {
    int channels;
    int rate;
  } const cases[] = {{1, 44100}, {2, 22050}};
  const std::vector<float> frames = {0.f, 0.5f, -0.5f, 1.f, -1.f, 1.7f, -3.f, 0.25f};
  const std::vector<std::int16_t> want = {0, 16384, -16384, 32767, -32767, 32767, -32767, 8192};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = encode_wav(frames, c.channels, c.rate);
    const Wav w = load_wav(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    ASSERT_TRUE(w.ok) << SDL_GetError();
    EXPECT_EQ(w.audio.channels, c.channels);
    EXPECT_EQ(w.audio.freq, c.rate);
    EXPECT_EQ(w.audio.format, AUDIO_S16LSB);
    EXPECT_EQ(w.samples, want);
  }
}

TEST_F(AssetgenTest, EveryCatalogSpriteIsAStripOfItsSize) {
  for (const engine::SpriteInfo& s : assets::kSprites) {
    const Decoded d = load_sprite(s.name);
    ASSERT_GT(d.width, 0) << s.name << ": " << IMG_GetError();
    EXPECT_EQ(d.width, s.width * s.frames) << s.name;
    EXPECT_EQ(d.height, s.height) << s.name;
  }
}

TEST_F(AssetgenTest, CommittedSpritesAreWhatTheGeneratorDrawsNow) {
  for (const engine::SpriteInfo& s : assets::kSprites) {
    const std::optional<Image> strip = make_strip(s);
    ASSERT_TRUE(strip.has_value()) << "no maker for " << s.name;
    // compared as a whole, reported by name: a dump of the bytes would help no one
    EXPECT_TRUE(load_sprite(s.name).rgba == strip->rgba8())
        << s.name << " is stale: run build/assetgen assets";
  }
}

// Measured over rectangles of one sprite frame: the most opaque and the
// least opaque pixel.
struct AlphaRange {
  int min = 255;
  int max = 0;
};

AlphaRange alpha_in(const Decoded& d, int x0, int y0, int x1, int y1) {
  AlphaRange r;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      r.min = std::min(r.min, static_cast<int>(d.alpha(x, y)));
      r.max = std::max(r.max, static_cast<int>(d.alpha(x, y)));
    }
  return r;
}

TEST_F(AssetgenTest, ArtLeavesRoomForWhatTheGameDrawsOverIt) {
  // Every frame of the home keeps the band behind "Click Home to Upgrade" clear.
  const engine::SpriteInfo& home = sprite_info("home0");
  const Decoded homes = load_sprite("home0");
  ASSERT_GT(homes.width, 0);
  for (int f = 0; f < home.frames; ++f)
    EXPECT_EQ(alpha_in(homes, f * home.width + 10, 10, f * home.width + home.width, 33).max, 0)
        << "home level " << f + 1;

  // The arrows keep to their upper 40 px: "Turn around" is written below.
  for (const std::string_view name : {"arrow_left", "arrow_right"}) {
    const Decoded d = load_sprite(name);
    ASSERT_GT(d.width, 0);
    EXPECT_EQ(alpha_in(d, 0, 44, d.width, d.height).max, 0) << name;
    EXPECT_EQ(alpha_in(d, 50, 15, 70, 25).min, 255) << name << " has a solid shaft";
  }

  // The HUD covers only its plates: the middle of the view is clear, the
  // plates behind the labels are there.
  const Decoded hud = load_sprite("hud");
  ASSERT_GT(hud.width, 0);
  EXPECT_EQ(alpha_in(hud, 0, 70, 440, 300).max, 0);
  EXPECT_EQ(alpha_in(hud, 160, 0, 260, 330).max, 0);
  for (const auto& [x, y] : {std::pair{10, 10}, {7, 41}, {273, 9}, {394, 10}, {7, 311}})
    EXPECT_GT(alpha_in(hud, x, y, x + 1, y + 1).min, 150) << "no plate at " << x << "," << y;

  // The menu button, drawn at overlay (291, 3), lies over the HUD's "Menu",
  // written at view (394, 10) in the 10 px font, which starts left of the
  // button: over the label's rows (view y 10 to 22, overlay 7.3 to 16, so the
  // button's rows 4 to 12) the button draws nothing, and it shows below them.
  const Decoded menu = load_sprite("sp_menu");
  ASSERT_GT(menu.width, 0);
  EXPECT_EQ(alpha_in(menu, 0, 4, menu.width, 13).max, 0);
  EXPECT_GT(alpha_in(menu, 0, 13, menu.width, menu.height).max, 200);

  // The on-screen controls only hint at the touch areas.
  const Decoded controls = load_sprite("controls_background");
  ASSERT_GT(controls.width, 0);
  EXPECT_LE(alpha_in(controls, 0, 0, controls.width, controls.height).max, 31);
  EXPECT_GT(alpha_in(controls, 0, 0, controls.width, controls.height).max, 0);
}

// A tap on the home buys only inside the box of the house shown, and the box
// stops at the robot's row (the picture's row 100): each box is the frame's
// house above that row, no more and no less, and the building's box holds them all.
TEST_F(AssetgenTest, EachHomeTapBoxIsItsHouseAboveTheRobotsRow) {
  constexpr int kRobotRow = 100;
  const engine::SpriteInfo& home = sprite_info("home0");
  const Decoded homes = load_sprite("home0");
  ASSERT_GT(homes.width, 0);
  ASSERT_EQ(static_cast<std::size_t>(home.frames), economy::kHomeLevels.size());
  for (int f = 0; f < home.frames; ++f) {
    int x0 = home.width, y0 = kRobotRow, x1 = 0;
    for (int y = 0; y < kRobotRow; ++y)
      for (int x = 0; x < home.width; ++x) {
        if (homes.alpha(f * home.width + x, y) <= 128) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
      }
    const engine::Rect tap = economy::kHomeLevels[static_cast<std::size_t>(f)].tap;
    const engine::Rect& all = economy::kHomeBox;
    EXPECT_EQ(tap.x, x0) << "home level " << f + 1;
    EXPECT_EQ(tap.y, y0) << "home level " << f + 1;
    EXPECT_EQ(tap.right(), x1) << "home level " << f + 1;
    EXPECT_EQ(tap.bottom(), kRobotRow) << "home level " << f + 1;
    EXPECT_TRUE(tap.x >= all.x && tap.y >= all.y && tap.right() <= all.right() &&
                tap.bottom() <= all.bottom())
        << "home level " << f + 1;
  }
  EXPECT_EQ(economy::kHomeBox.bottom(), kRobotRow);
}

// A tap sells inside the shop's box, which ends above the robot's row: the box
// is the building drawn above its bottom, no more and no less. Below it only
// the two posts come down to the grass, and the robot's cell in the sale column
// (the picture's columns 50 to 100) is clear, so no door or window is drawn
// where a tap lands on the robot or on nothing.
TEST_F(AssetgenTest, TheShopIsDrawnInsideItsBoxAboveTheRobot) {
  constexpr int kGrass = 5;  // the tufts along the bottom line
  constexpr int kSaleColumn = 50;
  constexpr int kPostsWidth = 20;
  const engine::Rect& box = economy::kShopBox;
  const Decoded shop = load_sprite("shop");
  ASSERT_GT(shop.width, 0);
  const auto bottom = static_cast<int>(box.bottom());
  int x0 = shop.width, y0 = bottom, x1 = 0;
  for (int y = 0; y < bottom; ++y)
    for (int x = 0; x < shop.width; ++x) {
      if (shop.alpha(x, y) <= 128) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
    }
  EXPECT_EQ(box.x, x0);
  EXPECT_EQ(box.y, y0);
  EXPECT_EQ(box.right(), x1);
  const int above_grass = shop.height - kGrass;
  EXPECT_EQ(alpha_in(shop, kSaleColumn, bottom, kSaleColumn + 50, above_grass).max, 0);
  int columns = 0;
  for (int x = 0; x < shop.width; ++x) {
    if (alpha_in(shop, x, bottom, x + 1, above_grass).max > 128) ++columns;
  }
  EXPECT_GT(columns, 0) << "the shop stands on nothing";
  EXPECT_LE(columns, kPostsWidth) << "more than the posts is drawn below the box";
}

TEST_F(AssetgenTest, BlocksFillTheirCellAndOverlaysAreMostlyClear) {
  for (const std::string_view name :
       {"bedrock", "topdirt", "dirt", "coal", "copper", "iron", "stone", "gold", "diamond"}) {
    const Decoded d = load_sprite(name);
    ASSERT_GT(d.width, 0);
    EXPECT_EQ(alpha_in(d, 0, 0, d.width, d.height).min, 255) << name;
  }
  // Fog hides the ground almost but not quite, everywhere the same.
  const Decoded fog = load_sprite("fog_block");
  ASSERT_GT(fog.width, 0);
  const AlphaRange fog_alpha = alpha_in(fog, 0, 0, fog.width, fog.height);
  EXPECT_GE(fog_alpha.min, 220);
  EXPECT_LE(fog_alpha.max, 245);
  // Crack overlays are transparent away from the cracks, and the heavier
  // overlay has more of them.
  int covered_half = 0, covered_nearly = 0;
  const Decoded half = load_sprite("half"), nearly = load_sprite("nearly");
  ASSERT_GT(half.width, 0);
  ASSERT_GT(nearly.width, 0);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      covered_half += half.alpha(x, y) > 0;
      covered_nearly += nearly.alpha(x, y) > 0;
    }
  EXPECT_GT(covered_half, 0);
  EXPECT_LT(covered_half, 2500 / 4);
  EXPECT_GT(covered_nearly, covered_half);
  EXPECT_LT(covered_nearly, 2500 / 2);
}

// The game starts these again on every frame (60 a second) at the given own
// volume while the robot flies or recharges, and the mixer lets the copies
// overlap.
struct Layered {
  std::string_view name;
  double volume;
};
constexpr Layered kLayered[] = {{"jetpack_boosters_running", 0.2}, {"player_goes_home", 0.5}};

bool restarted_every_frame(std::string_view name) {
  for (const Layered& l : kLayered)
    if (l.name == name) return true;
  return false;
}

int peak_of(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const std::int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

TEST_F(AssetgenTest, EveryCatalogSoundLoadsWithItsLengthAndAGentlePeak) {
  for (const engine::SoundInfo& s : assets::kSounds) {
    const Wav w = load_sound(s);
    ASSERT_TRUE(w.ok) << s.name << ": " << SDL_GetError();
    EXPECT_EQ(w.audio.format, AUDIO_S16LSB) << s.name;
    EXPECT_EQ(w.audio.channels, s.music ? 2 : 1) << s.name;
    EXPECT_EQ(w.audio.freq, s.music ? 22050 : 44100) << s.name;
    const double seconds = static_cast<double>(w.samples.size()) / w.audio.channels / w.audio.freq;
    EXPECT_NEAR(seconds, s.seconds, 0.001) << s.name << ": catalog length is stale";
    // The file is lossy: the level and the edges are the generator's, checked
    // on what it renders; the file itself must not come near clipping.
    EXPECT_LT(20 * std::log10(peak_of(w.samples) / 32767.0), -1.0) << s.name << " clips";
    const std::optional<SoundMakerFn> maker = find_sound_maker(s.name);
    ASSERT_TRUE(maker.has_value()) << "no recipe for " << s.name;
    const Sound rendered = (*maker)();
    if (!restarted_every_frame(s.name)) {
      // the layered ones are levelled for their sum, in the test below
      const double peak_db = 20 * std::log10(peak(rendered));
      EXPECT_LT(peak_db, -2.5) << s.name << " is too loud";
      EXPECT_GT(peak_db, -6.0) << s.name << " is too quiet";
    }
    if (!s.music) {
      // effects start and stop at silence, so they do not click
      EXPECT_LT(std::abs(rendered.samples.front()), 200 / 32768.f) << s.name;
      EXPECT_LT(std::abs(rendered.samples.back()), 200 / 32768.f) << s.name;
    }
  }
}

TEST_F(AssetgenTest, SoundsRestartedEveryFrameAddUpWithoutClipping) {
  for (const Layered& l : kLayered) {
    const Wav w = load_sound(engine::SoundInfo{.name = l.name});
    ASSERT_TRUE(w.ok) << l.name << " does not decode";
    ASSERT_EQ(w.audio.channels, 1);
    // two seconds of copies started every 1/60 s, summed as the mixer does
    const std::size_t length = static_cast<std::size_t>(w.audio.freq) * 2;
    std::vector<double> sum(length, 0.0);
    for (int k = 0; k < 120; ++k) {
      const auto start = static_cast<std::size_t>(k) * static_cast<std::size_t>(w.audio.freq) / 60;
      for (std::size_t i = 0; i < w.samples.size() && start + i < length; ++i)
        sum[start + i] += w.samples[i] / 32768.0 * l.volume;
    }
    double peak = 0;
    for (const double v : sum) peak = std::max(peak, std::abs(v));
    const double peak_db = 20 * std::log10(peak);
    EXPECT_LT(peak_db, -1.0) << l.name << " clips when layered";
    EXPECT_GT(peak_db, -12.0) << l.name << " is lost when layered";
  }
}

TEST_F(AssetgenTest, MusicLoopsWithoutASeam) {
  const Wav w = load_sound(music_info());
  ASSERT_TRUE(w.ok) << "the music does not decode";
  ASSERT_EQ(w.audio.channels, 2);
  const std::size_t frames = w.samples.size() / 2;
  ASSERT_GT(frames, 1000u);
  // The step from the last frame back to the first must look like any other
  // step in the music: well inside the largest step found within it.
  for (std::size_t ch = 0; ch < 2; ++ch) {
    int largest = 0;
    for (std::size_t i = 1; i < frames; ++i)
      largest = std::max(largest, std::abs(w.samples[i * 2 + ch] - w.samples[(i - 1) * 2 + ch]));
    const int seam = std::abs(w.samples[ch] - w.samples[(frames - 1) * 2 + ch]);
    EXPECT_LT(seam, largest / 2) << "channel " << ch;
    // and the music is not silent at the seam: the loop does not fade out
    EXPECT_GT(std::abs(w.samples[ch]) + std::abs(w.samples[(frames - 1) * 2 + ch]), 30);
  }
}

// How far a decoded lossy copy lies from what the generator renders, in dB
// of error against the signal; 0 when their lengths differ.
double lossy_error_db(const Wav& decoded, const Sound& rendered) {
  if (decoded.samples.size() != rendered.samples.size()) return 0;
  double error = 0;
  double signal = 0;
  for (std::size_t i = 0; i < decoded.samples.size(); ++i) {
    const double want = std::clamp(rendered.samples[i], -1.0f, 1.0f);
    const double got = decoded.samples[i] / 32768.0;
    error += (got - want) * (got - want);
    signal += want * want;
  }
  return 10 * std::log10(error / signal);
}

TEST(SoundMakersTest, CommittedEffectsAreWhatTheGeneratorRendersNow) {
  for (const engine::SoundInfo& s : assets::kSounds) {
    const std::optional<SoundMakerFn> maker = find_sound_maker(s.name);
    ASSERT_TRUE(maker.has_value()) << "no recipe for " << s.name;
    if (s.music) continue;  // a minute of music is left to the loop test above
    const Sound sound = (*maker)();
#ifdef _WIN32
    // The committed files are rendered on Linux. Windows' C library rounds the
    // last bit of sinf, expf and the like its own way, and the encoder's
    // choices follow, so the bytes differ: what the committed file decodes to
    // must still be a close copy of what the recipe renders here, which a
    // changed recipe is not.
    EXPECT_LT(lossy_error_db(load_sound(s), sound), -15.0)
        << s.name << " is stale: run build/assetgen assets";
#else
    const std::vector<std::uint8_t> bytes =
        encode_ogg(sound.samples, sound.channels, sound.rate, kEffectQuality);
    const std::vector<std::uint8_t> committed = read_file(kAssets + "/sounds/" + s.file_name());
    EXPECT_TRUE(committed == bytes) << s.name << " is stale: run build/assetgen assets";
#endif
  }
}

TEST_F(AssetgenTest, MusicIsSmallAndDecodesToWhatTheGeneratorRenders) {
  // The page downloads it: a minute of music must stay a few hundred kilobytes.
  const engine::SoundInfo& music = music_info();
  EXPECT_LT(read_file(kAssets + "/sounds/" + music.file_name()).size(), 600u * 1024);
  const Wav w = load_sound(music);
  ASSERT_TRUE(w.ok);
  const Sound rendered = make_music();
  ASSERT_EQ(w.samples.size(), rendered.samples.size())
      << "the music is stale: run build/assetgen assets";
  // Lossy, but close: the error is far below the music itself.
  EXPECT_LT(lossy_error_db(w, rendered), -15.0) << "the music is stale: run build/assetgen assets";
}

TEST_F(AssetgenTest, CommittedIconsAreWhatTheGeneratorDrawsNow) {
  std::vector<std::pair<int, IconShape>> icons;
  for (const int size : kIconSizes) icons.emplace_back(size, IconShape::rounded);
  for (const int size : kMaskableIconSizes) icons.emplace_back(size, IconShape::full_bleed);
  for (const auto& [size, shape] : icons) {
    const std::string name = icon_file_name(size, shape);
    const Decoded d = from_surface(IMG_Load((kAssets + "/icons/" + name).c_str()));
    ASSERT_EQ(d.width, size) << name << ": " << IMG_GetError();
    ASSERT_EQ(d.height, size) << name;
    EXPECT_TRUE(d.rgba == make_icon(size, shape).rgba8())
        << name << " is stale: run build/assetgen assets";
    EXPECT_EQ(d.alpha(size / 2, size / 2), 255) << name;
    if (shape == IconShape::rounded) {
      EXPECT_LT(d.alpha(0, 0), 32) << name << ": the corners are rounded off";
    } else {
      // A launcher's mask may leave any part of the square: all of it is painted.
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) ASSERT_EQ(d.alpha(x, y), 255) << name << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace assetgen
