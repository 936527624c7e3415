// Draws frames with the real SDL software renderer into a surface (no window
// needed) and reads the pixels back: sprites from a PNG strip, tint, flip,
// text, bars, outlines, the letterbox, the text cache, and the world drawn as
// one picture at the view's size. Also the pure mapping from window size to
// screen rectangle to pointer fractions, and the cutting of sprites into pieces.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "assets/catalog.h"
#include "engine/draw_list.h"
#include "engine/paths.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/renderer.h"

namespace {

using engine::Align;
using engine::DrawCmd;
using engine::DrawList;
using engine::Rect;
using engine::RectCmd;
using engine::SpriteCmd;
using engine::TextCmd;
using engine::Vec2;
using engine::sdl::cheapest_pieces;
using engine::sdl::cut_into_pieces;
using engine::sdl::fit_view;
using engine::sdl::Piece;
using engine::sdl::Renderer;
using engine::sdl::screen_fraction;

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// A two-frame strip: frame 0 has a red left half and a white right half,
// frame 1 is blue. 10 x 10 pixels a frame. A checker board of single red and
// blue pixels. A pane whose left half is clear and right half half-see-through
// green. A puff: the checker again, as soft art.
constexpr std::array kSprites = {
    engine::SpriteInfo{"strip", 2, 10, 10}, engine::SpriteInfo{"checker", 1, 10, 10},
    engine::SpriteInfo{"pane", 1, 10, 10}, engine::SpriteInfo{"puff", 1, 10, 10, true}};
constexpr std::array kFonts = {engine::FontInfo{"plain", "DejaVuSans-Bold.ttf", 12},
                               engine::FontInfo{"large", "DejaVuSans-Bold.ttf", 90}};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A pixel of a 32-bit surface of any channel order.
Rgb pixel(const SDL_Surface& s, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * 4, sizeof value);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, s.format, &r, &g, &b);
  return {r, g, b};
}

class SdlRender : public ::testing::Test {
 protected:
  // The output: a window of 1000 x 660 pixels, so a 440 x 330 view fills
  // 880 x 660 at x 60 with bars left and right.
  static constexpr int kOutW = 1000;
  static constexpr int kOutH = 660;
  const Rect screen = fit_view({kOutW, kOutH}, {440, 330});
  const Rect view{1000, 2000, 440, 330};  // the view's left and top in the world

  static void SetUpTestSuite() {
    ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  static void TearDownTestSuite() {
    TTF_Quit();
    IMG_Quit();
  }

  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("rockbore_render_" + std::to_string(SDL_GetPerformanceCounter()));
    std::filesystem::create_directories(folder_ / "sprites");
    SurfacePtr strip(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32));
    const SDL_Rect red{0, 0, 5, 10}, white{5, 0, 5, 10}, blue{10, 0, 10, 10};
    SDL_FillRect(strip.get(), &red, SDL_MapRGBA(strip->format, 255, 0, 0, 255));
    SDL_FillRect(strip.get(), &white, SDL_MapRGBA(strip->format, 255, 255, 255, 255));
    SDL_FillRect(strip.get(), &blue, SDL_MapRGBA(strip->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(strip.get(), engine::utf8(folder_ / "sprites" / "strip.png").c_str()), 0);
    SurfacePtr checker(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const SDL_Rect px{x, y, 1, 1};
        SDL_FillRect(checker.get(), &px,
                     (x + y) % 2 == 0 ? SDL_MapRGBA(checker->format, 255, 0, 0, 255)
                                      : SDL_MapRGBA(checker->format, 0, 0, 255, 255));
      }
    }
    ASSERT_EQ(IMG_SavePNG(checker.get(), engine::utf8(folder_ / "sprites" / "checker.png").c_str()),
              0);
    ASSERT_EQ(IMG_SavePNG(checker.get(), engine::utf8(folder_ / "sprites" / "puff.png").c_str()),
              0);
    SurfacePtr pane(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32));
    const SDL_Rect clear{0, 0, 5, 10}, glass{5, 0, 5, 10};
    SDL_FillRect(pane.get(), &clear, SDL_MapRGBA(pane->format, 255, 255, 255, 0));
    SDL_FillRect(pane.get(), &glass, SDL_MapRGBA(pane->format, 0, 255, 0, 128));
    ASSERT_EQ(IMG_SavePNG(pane.get(), engine::utf8(folder_ / "sprites" / "pane.png").c_str()), 0);

    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(target_);
    sdl_.reset(SDL_CreateSoftwareRenderer(target_.get()));
    ASSERT_TRUE(sdl_) << SDL_GetError();
    renderer_ =
        std::make_unique<Renderer>(sdl_.get(), engine::Catalog{kSprites, kFonts, {}}, folder_);
  }
  void TearDown() override {
    renderer_.reset();
    sdl_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  void draw(const DrawList& list, Vec2 overlay = {320, 240}) {
    renderer_->draw(list, view, overlay, screen);
    SDL_RenderPresent(sdl_.get());
  }
  [[nodiscard]] Rgb at(int x, int y) const { return pixel(*target_, x, y); }
  // The output pixel at the middle of a view pixel.
  [[nodiscard]] Rgb at_view(double vx, double vy) const {
    return at(static_cast<int>(screen.x + (vx + 0.5) * 2),
              static_cast<int>(screen.y + (vy + 0.5) * 2));
  }
  // Draws the list on a renderer of its own into an output of w x h pixels,
  // with the view filling it. SDL's software blending rounds differently for
  // different pixel orders: this one is the order of a window's pixels.
  [[nodiscard]] SurfacePtr render_at(const DrawList& list, int w, int h) const {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl(SDL_CreateSoftwareRenderer(out.get()));
    {
      Renderer r(sdl.get(), engine::Catalog{kSprites, kFonts, {}}, folder_);
      r.draw(list, view, {320, 240}, fit_view({double(w), double(h)}, {view.w, view.h}));
      SDL_RenderPresent(sdl.get());
    }
    return out;
  }
  [[nodiscard]] int count_where(const SDL_Rect& r, bool (*test)(Rgb)) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }

  std::filesystem::path folder_;
  SurfacePtr target_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> sdl_;
  std::unique_ptr<Renderer> renderer_;
};

constexpr Rgb kRed{255, 0, 0}, kWhiteRgb{255, 255, 255}, kBlue{0, 0, 255}, kBlackRgb{0, 0, 0},
    kGreenRgb{0, 128, 0};

TEST_F(SdlRender, SpritesAreDrawnRelativeToTheViewWithFrameFlipAndTint) {
  DrawList list;
  // World coordinates: the view's corner is (1000, 2000).
  list.world.push_back(SpriteCmd{.sprite = 0, .frame = 0, .x = 1010, .y = 2020});
  list.world.push_back(SpriteCmd{.sprite = 0, .frame = 1, .x = 1030, .y = 2020});
  list.world.push_back(SpriteCmd{.sprite = 0, .frame = 0, .x = 1060, .y = 2020, .xscale = -1});
  list.world.push_back(
      SpriteCmd{.sprite = 0, .frame = 0, .x = 1070, .y = 2020, .tint = engine::kGreen});
  list.world.push_back(
      SpriteCmd{.sprite = 0, .frame = 0, .x = 1090, .y = 2020, .xscale = 3, .yscale = 2});
  draw(list);

  EXPECT_EQ(at_view(11, 25), kRed);       // frame 0, left half
  EXPECT_EQ(at_view(17, 25), kWhiteRgb);  // frame 0, right half
  EXPECT_EQ(at_view(9, 25), kBlackRgb);   // just left of the sprite
  EXPECT_EQ(at_view(35, 25), kBlue);      // frame 1
  // Mirrored about its position: it covers 50..60, white now on the left.
  EXPECT_EQ(at_view(52, 25), kWhiteRgb);
  EXPECT_EQ(at_view(58, 25), kRed);
  EXPECT_EQ(at_view(61, 25), kBlackRgb);
  // Tinted green: red times green is black, white times green is green.
  EXPECT_EQ(at_view(72, 25), kBlackRgb);
  EXPECT_EQ(at_view(77, 25), kGreenRgb);
  // Scaled 3 x 2: red over 90..105, white over 105..120, rows 20..40.
  EXPECT_EQ(at_view(104, 38), kRed);
  EXPECT_EQ(at_view(106, 38), kWhiteRgb);
  EXPECT_EQ(at_view(119, 39), kWhiteRgb);
  EXPECT_EQ(at_view(121, 30), kBlackRgb);
  EXPECT_EQ(at_view(106, 41), kBlackRgb);
}

TEST_F(SdlRender, AlphaBlendsAndFramesWrap) {
  DrawList list;
  list.world.push_back(
      RectCmd{.x1 = 1000, .y1 = 2000, .x2 = 1100, .y2 = 2100, .color = engine::kWhite});
  list.world.push_back(SpriteCmd{.sprite = 0, .frame = 3, .x = 1010, .y = 2010, .alpha = 0.5});
  draw(list);
  // Frame 3 of two is frame 1 (blue), half over white.
  const Rgb c = at_view(15, 15);
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_NEAR(c.g, 128, 2);
  EXPECT_EQ(c.b, 255);
}

TEST_F(SdlRender, OverlayBarsAndOutlinesAreStretchedOverTheScreen) {
  DrawList list;
  // Overlay 320 x 240 over an 880 x 660 screen: 2.75 output pixels a unit.
  list.overlay.push_back(
      RectCmd{.x1 = 20, .y1 = 200, .x2 = 120, .y2 = 210, .color = engine::kGreen});
  list.overlay.push_back(
      RectCmd{.x1 = 200, .y1 = 20, .x2 = 300, .y2 = 60, .color = engine::kRed, .outline = true});
  draw(list);
  const auto out = [&](double ox, double oy) {
    return at(static_cast<int>(screen.x + ox * 2.75), static_cast<int>(screen.y + oy * 2.75));
  };
  EXPECT_EQ(out(21, 201), kGreenRgb);
  EXPECT_EQ(out(119, 209), kGreenRgb);
  EXPECT_EQ(out(121, 205), kBlackRgb);
  EXPECT_EQ(out(70, 211), kBlackRgb);
  EXPECT_EQ(out(200.2, 40), kRed);     // left edge
  EXPECT_EQ(out(250, 20.2), kRed);     // top edge
  EXPECT_EQ(out(299.8, 40), kRed);     // right edge
  EXPECT_EQ(out(250, 40), kBlackRgb);  // inside is not filled
}

TEST_F(SdlRender, NothingIsDrawnInTheLetterboxBars) {
  DrawList list;
  list.world.push_back(RectCmd{.x1 = 0, .y1 = 0, .x2 = 5000, .y2 = 5000, .color = engine::kWhite});
  draw(list);
  EXPECT_EQ(at(static_cast<int>(screen.x), 300), kWhiteRgb);
  EXPECT_EQ(at(static_cast<int>(screen.x) - 1, 300), kBlackRgb);
  EXPECT_EQ(at(static_cast<int>(screen.x + screen.w) - 1, 300), kWhiteRgb);
  EXPECT_EQ(at(static_cast<int>(screen.x + screen.w), 300), kBlackRgb);
}

bool is_white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool is_lit(Rgb c) { return c.r + c.g + c.b > 0; }

TEST_F(SdlRender, TextHangsFromItsAlignmentPoint) {
  DrawList list;
  for (Align a : {Align::left, Align::center, Align::right}) {
    const double y = 2050 + 60 * static_cast<int>(a);
    list.world.push_back(
        TextCmd{.font = 0, .color = engine::kWhite, .align = a, .x = 1220, .y = y, .text = "MMMM"});
  }
  draw(list);
  // Output x of the alignment point (view x 220) and the rows of each text.
  const int px = static_cast<int>(screen.x + 220 * 2);
  const auto row = [&](int i) { return static_cast<int>(screen.y + (50 + 60 * i) * 2); };
  const auto lit = [&](int i, int x0, int x1) {
    return count_where({x0, row(i), x1 - x0, 30}, is_white);
  };
  // Left: all of it right of the point; right: all of it left; centre: both sides.
  EXPECT_GT(lit(0, px, px + 200), 50);
  EXPECT_EQ(lit(0, px - 200, px - 2), 0);
  EXPECT_GT(lit(1, px - 200, px), 25);
  EXPECT_GT(lit(1, px, px + 200), 25);
  EXPECT_GT(lit(2, px - 200, px), 50);
  EXPECT_EQ(lit(2, px + 2, px + 200), 0);
}

TEST_F(SdlRender, TextIsRenderedOnceWhileItStaysTheSame) {
  DrawList list;
  list.overlay.push_back(
      TextCmd{.font = 0, .color = engine::kWhite, .x = 10, .y = 10, .text = "Money: 100"});
  draw(list);
  draw(list);
  EXPECT_EQ(renderer_->texts_rendered(), 1u);
  std::get<TextCmd>(list.overlay[0]).color = engine::kRed;  // a new colour is a new text
  draw(list);
  EXPECT_EQ(renderer_->texts_rendered(), 2u);
  // Many different texts: the cache stays bounded.
  for (int i = 0; i < 300; ++i) {
    std::get<TextCmd>(list.overlay[0]).text = std::to_string(i);
    draw(list);
  }
  EXPECT_EQ(renderer_->texts_cached(), Renderer::kTextCacheSize);
}

TEST_F(SdlRender, MissingSpritesAndFontsDrawNothingAndDoNotCrash) {
  DrawList list;
  list.world.push_back(SpriteCmd{.sprite = 7, .x = 1010, .y = 2010});  // not in the catalog
  list.world.push_back(SpriteCmd{.sprite = -1, .x = 1010, .y = 2010});
  list.world.push_back(
      TextCmd{.font = 3, .color = engine::kWhite, .x = 1010, .y = 2010, .text = "x"});
  draw(list);
  EXPECT_EQ(count_where({0, 0, kOutW, kOutH}, is_lit), 0);
}

// The world of the tests that draw it at twice its size.
std::vector<DrawCmd> doubling_scene() {
  std::vector<DrawCmd> world;
  world.push_back(RectCmd{.x1 = 1100, .y1 = 2100, .x2 = 1200, .y2 = 2200, .color = engine::kWhite});
  world.push_back(SpriteCmd{.sprite = 0, .frame = 0, .x = 996, .y = 1995});  // over the corner
  world.push_back(SpriteCmd{.sprite = 0, .frame = 0, .x = 1050, .y = 2050, .xscale = -1});
  world.push_back(SpriteCmd{.sprite = 1, .x = 1105, .y = 2105, .alpha = 0.5});
  world.push_back(
      SpriteCmd{.sprite = 2, .x = 1110, .y = 2110, .xscale = 3, .yscale = 2, .tint = 0xff80ff});
  world.push_back(SpriteCmd{.sprite = 2, .x = 1432, .y = 2325});  // over the far corner
  world.push_back(RectCmd{
      .x1 = 1150, .y1 = 2150, .x2 = 1250, .y2 = 2250, .color = engine::kRed, .alpha = 0.25});
  world.push_back(RectCmd{
      .x1 = 1300, .y1 = 2000, .x2 = 1340, .y2 = 2030, .color = engine::kGreen, .outline = true});
  return world;
}

// The world at twice the view's size is the world at its size with every
// pixel doubled: blends, tints, mirrors, clear and see-through parts of
// sprites, bars and the edges of the view, all as before they are scaled.
TEST_F(SdlRender, TheWorldAtTwiceItsSizeIsEveryPixelDoubled) {
  DrawList list;
  list.background = 0x405060;
  list.world = doubling_scene();
  const SurfacePtr one = render_at(list, 440, 330);
  const SurfacePtr two = render_at(list, 880, 660);
  int differ = 0;
  for (int y = 0; y < 330; ++y) {
    for (int x = 0; x < 440; ++x) {
      const Rgb c = pixel(*one, x, y);
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) differ += pixel(*two, 2 * x + dx, 2 * y + dy) == c ? 0 : 1;
    }
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(pixel(*one, 300, 200), (Rgb{0x60, 0x50, 0x40}));  // the scene's colour behind
  EXPECT_EQ(pixel(*one, 0, 1), kRed);
  EXPECT_EQ(pixel(*one, 433, 327), (Rgb{0x60, 0x50, 0x40}));  // the pane's clear half
  EXPECT_NE(pixel(*one, 438, 328), (Rgb{0x60, 0x50, 0x40}));  // and its green one
}

// The pane's green half is one see-through colour, drawn as a filled
// rectangle: tinted and faded as any sprite's pixels are.
TEST_F(SdlRender, SeeThroughPartsOfOneColourAreTintedAndFaded) {
  struct Case {
    engine::Color tint;
    double alpha;
    Rgb over_white;
  };
  const Case cases[] = {
      {engine::kWhite, 1, {127, 255, 127}},
      {0xff80ff, 1, {127, 191, 127}},  // green halved
      {engine::kWhite, 0.5, {191, 255, 191}},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.world.push_back(
        RectCmd{.x1 = 1000, .y1 = 2000, .x2 = 1100, .y2 = 2100, .color = engine::kWhite});
    list.world.push_back(
        SpriteCmd{.sprite = 2, .x = 1010, .y = 2010, .tint = c.tint, .alpha = c.alpha});
    draw(list);
    const Rgb got = at_view(17, 15);
    EXPECT_NEAR(got.r, c.over_white.r, 1) << c.tint << " " << c.alpha;
    EXPECT_NEAR(got.g, c.over_white.g, 1) << c.tint << " " << c.alpha;
    EXPECT_NEAR(got.b, c.over_white.b, 1) << c.tint << " " << c.alpha;
    EXPECT_EQ(at_view(12, 15), kWhiteRgb);  // the clear half
  }
}

bool is_red(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }

// Texts are drawn at the output's resolution, where the draw order puts them:
// over what came before, under what comes after, and sharp. A sprite drawn
// smaller than its art after them keeps the art's detail.
TEST_F(SdlRender, TextsAndShrunkSpritesStaySharpInTheirPlaceInTheDrawOrder) {
  DrawList list;
  list.world.push_back(
      RectCmd{.x1 = 1000, .y1 = 2000, .x2 = 1440, .y2 = 2330, .color = engine::kRed});
  list.world.push_back(
      TextCmd{.font = 0, .color = engine::kWhite, .x = 1100, .y = 2100, .text = "MMMMMMMM"});
  // A block over the text's right part, as the home building covers its prompt.
  list.world.push_back(
      SpriteCmd{.sprite = 0, .frame = 1, .x = 1130, .y = 2095, .xscale = 10, .yscale = 3});
  list.world.push_back(SpriteCmd{.sprite = 1, .x = 1300, .y = 2200, .xscale = 0.5, .yscale = 0.5});
  draw(list);
  const SDL_Rect left_of_block{static_cast<int>(screen.x) + 200, static_cast<int>(screen.y) + 200,
                               60, 30};
  EXPECT_GT(count_where(left_of_block, is_white), 20);  // the text over the red
  // Sharp: drawn at twice the view's resolution, not every 2 x 2 block of it is one colour.
  int mixed = 0;
  for (int y = left_of_block.y; y < left_of_block.y + left_of_block.h; y += 2)
    for (int x = left_of_block.x; x < left_of_block.x + left_of_block.w; x += 2)
      mixed += at(x, y) == at(x + 1, y) && at(x, y) == at(x, y + 1) && at(x, y) == at(x + 1, y + 1)
                   ? 0
                   : 1;
  EXPECT_GT(mixed, 0);
  // The blue block covers the text wholly where it lies.
  const SDL_Rect under_block{static_cast<int>(screen.x) + 262, static_cast<int>(screen.y) + 192,
                             100, 56};
  EXPECT_EQ(count_where(under_block, is_white), 0);
  EXPECT_EQ(count_where(under_block, is_red), 0);
  // The checker at half its size shows every art pixel on one output pixel.
  const int cx = static_cast<int>(screen.x) + 600;
  const int cy = static_cast<int>(screen.y) + 400;
  for (int i = 0; i < 8; ++i) {
    EXPECT_NE(at(cx + i, cy), at(cx + i + 1, cy)) << i;
    EXPECT_NE(at(cx, cy + i), at(cx, cy + i + 1)) << i;
  }
}

// Inside the world picture a sprite at a fractional position lands on whole
// view pixels; drawn at the output's resolution it lands on half of one. So a
// block at x + 0.5 tells whether the shrunk sprite before it ended the picture:
// only one that shows and is not soft does.
TEST_F(SdlRender, OnlyAShrunkSpriteThatShowsAndIsNotSoftEndsTheWorldPicture) {
  struct Case {
    const char* what;
    int sprite;
    double x, y, xscale;
    bool picture_goes_on;
  };
  const Case cases[] = {
      {"a checker in the view", 1, 1300, 2200, 0.5, false},
      {"a checker mirrored into the view from its right edge", 1, 1442, 2200, -0.5, false},
      {"a checker beyond the view's right edge", 1, 1445, 2200, 0.5, true},
      {"a checker mirrored away from the view's right edge", 1, 1445, 2200, -0.5, true},
      {"a checker above the view", 1, 1300, 1990, 0.5, true},
      {"a soft puff in the view", 3, 1300, 2200, 0.5, true},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.world.push_back(
        RectCmd{.x1 = 1000, .y1 = 2000, .x2 = 1440, .y2 = 2330, .color = engine::kRed});
    list.world.push_back(
        SpriteCmd{.sprite = c.sprite, .x = c.x, .y = c.y, .xscale = c.xscale, .yscale = 0.5});
    list.world.push_back(SpriteCmd{.sprite = 0, .frame = 1, .x = 1050.5, .y = 2050});
    draw(list);
    const int x = static_cast<int>(screen.x) + 100;  // view x 50, the block's edge
    const int y = static_cast<int>(screen.y) + 110;
    EXPECT_EQ(at(x, y) == at(x + 1, y), c.picture_goes_on) << c.what;
  }
}

TEST_F(SdlRender, TheSceneColourFillsTheScreenAndNotTheBars) {
  // Whether the world starts with a picture or with a text.
  for (const bool text_first : {false, true}) {
    DrawList list;
    list.background = 0x102030;
    if (text_first) {
      list.world.push_back(
          TextCmd{.font = 0, .color = engine::kWhite, .x = 1010, .y = 2010, .text = "x"});
    }
    list.world.push_back(SpriteCmd{.sprite = 0, .frame = 1, .x = 1200, .y = 2100});
    draw(list);
    const int x0 = static_cast<int>(screen.x);
    const int x1 = static_cast<int>(screen.x + screen.w);
    EXPECT_EQ(at(x0, 600), (Rgb{0x30, 0x20, 0x10})) << text_first;
    EXPECT_EQ(at(x1 - 1, 5), (Rgb{0x30, 0x20, 0x10})) << text_first;
    EXPECT_EQ(at(x0 - 1, 600), kBlackRgb) << text_first;
    EXPECT_EQ(at(x1, 5), kBlackRgb) << text_first;
    EXPECT_EQ(at_view(205, 105), kBlue) << text_first;
  }
}

// A GPU renderer on a hidden window, where this machine has one. The video
// and the GL driver stay loaded to the end of the program: unloaded, the
// driver's own leftovers could not be told from ours by a leak checker.
class Gpu {
 public:
  Gpu(int w, int h) : w_(w), h_(h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why_ = SDL_GetError();
      return;
    }
    SDL_GL_LoadLibrary(nullptr);
    window_ = SDL_CreateWindow("gpu", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) why_ = SDL_GetError();
  }
  ~Gpu() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  Gpu(const Gpu&) = delete;
  Gpu& operator=(const Gpu&) = delete;

  [[nodiscard]] SDL_Renderer* get() const { return renderer_; }
  [[nodiscard]] const std::string& why() const { return why_; }
  [[nodiscard]] std::vector<Uint32> read() const {
    std::vector<Uint32> pixels(static_cast<std::size_t>(w_) * h_);
    EXPECT_EQ(
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w_ * 4),
        0)
        << SDL_GetError();
    return pixels;
  }

 private:
  int w_, h_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string why_;
};

// How many pixels of two pictures `w` wide differ, and where the first is.
std::pair<int, std::string> differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b,
                                      int w) {
  int n = 0;
  std::string first;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (n++ == 0) first = std::to_string(i % w) + "," + std::to_string(i / w);
  }
  return {n, first};
}

// Draws commands in the view's pixels (its corner at 0, 0, one output pixel
// a unit) with SDL's own plain calls, as a renderer with no atlas would: a
// copy of the sprite's own texture, a texture of the text's own, a fill.
class PlainCalls {
 public:
  PlainCalls(SDL_Renderer* gpu, const std::filesystem::path& folder) : gpu_(gpu) {
    for (std::size_t i = 0; i < own_.size(); ++i) {
      own_[i] = IMG_LoadTexture(
          gpu, engine::utf8(folder / "sprites" / (std::string(kSprites[i].name) + ".png")).c_str());
      EXPECT_NE(own_[i], nullptr) << IMG_GetError();
      SDL_SetTextureBlendMode(own_[i], SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(own_[i], SDL_ScaleModeNearest);
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      fonts_[i] = TTF_OpenFont(engine::utf8(std::filesystem::path(engine::sdl::kSystemFontFolder) /
                                            std::string(kFonts[i].file))
                                   .c_str(),
                               kFonts[i].size);
      EXPECT_NE(fonts_[i], nullptr) << TTF_GetError();
    }
  }
  ~PlainCalls() {
    for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
    for (TTF_Font* f : fonts_) TTF_CloseFont(f);
  }
  PlainCalls(const PlainCalls&) = delete;
  PlainCalls& operator=(const PlainCalls&) = delete;

  void draw(std::span<const DrawCmd> cmds) {
    for (const DrawCmd& cmd : cmds) std::visit([&](const auto& c) { draw(c); }, cmd);
  }

 private:
  static std::pair<int, int> edge(double a, double b) {
    const auto s = static_cast<int>(std::lround(std::min(a, b)));
    return {s, static_cast<int>(std::lround(std::max(a, b))) - s};
  }
  void draw(const SpriteCmd& c) {  // every sprite here has frames of 10 x 10
    const auto [x, w] = edge(c.x, c.x + 10 * c.xscale);
    const auto [y, h] = edge(c.y, c.y + 10 * c.yscale);
    SDL_Texture* t = own_[static_cast<std::size_t>(c.sprite)];
    SDL_SetTextureColorMod(t, engine::red_of(c.tint), engine::green_of(c.tint),
                           engine::blue_of(c.tint));
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(c.alpha * 255)));
    const SDL_Rect src{c.frame * 10, 0, 10, 10};
    const SDL_Rect dst{x, y, w, h};
    const auto flip = static_cast<SDL_RendererFlip>((c.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (c.yscale < 0 ? SDL_FLIP_VERTICAL : 0));
    SDL_RenderCopyEx(gpu_, t, &src, &dst, 0, nullptr, flip);
  }
  void draw(const TextCmd& c) {
    const SDL_Color color{engine::red_of(c.color), engine::green_of(c.color),
                          engine::blue_of(c.color), 255};
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(fonts_[static_cast<std::size_t>(c.font)], c.text.c_str(), color);
    ASSERT_NE(s, nullptr) << TTF_GetError();
    SDL_Texture* t = SDL_CreateTextureFromSurface(gpu_, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    double x = c.x;
    if (c.align == Align::center) x -= s->w / 2.0;
    if (c.align == Align::right) x -= s->w;
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(c.y)), s->w,
                       s->h};
    SDL_RenderCopy(gpu_, t, nullptr, &dst);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
  }
  void draw(const RectCmd& c) {
    const auto [x, w] = edge(c.x1, c.x2);
    const auto [y, h] = edge(c.y1, c.y2);
    SDL_SetRenderDrawBlendMode(gpu_, c.alpha < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gpu_, engine::red_of(c.color), engine::green_of(c.color),
                           engine::blue_of(c.color),
                           static_cast<Uint8>(std::lround(c.alpha * 255)));
    const std::array<SDL_Rect, 4> edges{
        {{x, y, w, 1}, {x, y + h - 1, w, 1}, {x, y + 1, 1, h - 2}, {x + w - 1, y + 1, 1, h - 2}}};
    if (c.outline) {
      SDL_RenderFillRects(gpu_, edges.data(), static_cast<int>(edges.size()));
    } else {
      const SDL_Rect r{x, y, w, h};
      SDL_RenderFillRect(gpu_, &r);
    }
  }

  SDL_Renderer* gpu_;
  std::array<SDL_Texture*, kSprites.size()> own_{};
  std::array<TTF_Font*, kFonts.size()> fonts_{};
};

// Commands in the view's pixels, moved to where the view is in the world.
std::vector<DrawCmd> in_world(std::span<const DrawCmd> cmds, const Rect& view) {
  std::vector<DrawCmd> out(cmds.begin(), cmds.end());
  for (DrawCmd& cmd : out) {
    std::visit(
        [&](auto& c) {
          if constexpr (std::is_same_v<std::decay_t<decltype(c)>, RectCmd>) {
            c.x1 += view.x, c.x2 += view.x, c.y1 += view.y, c.y2 += view.y;
          } else {
            c.x += view.x, c.y += view.y;
          }
        },
        cmd);
  }
  return out;
}

// On a GPU, frames of `cmds` (view pixels) drawn by the renderer at the
// view's own size, one after the other, each beside the same drawn with
// plain calls over the scene's colour: every pixel alike.
void expect_plain_pixels(const Rect& view, std::span<const DrawCmd> cmds,
                         const std::filesystem::path& folder, int frames = 1,
                         std::uint64_t* texts_rendered = nullptr) {
  const int w = static_cast<int>(view.w);
  const int h = static_cast<int>(view.h);
  const Gpu gpu(w, h);
  if (gpu.get() == nullptr) GTEST_SKIP() << "no GPU renderer here: " << gpu.why();
  DrawList list;
  list.view = view;
  list.background = 0x404040;
  list.world = in_world(cmds, view);
  const Rect whole{0, 0, view.w, view.h};
  std::vector<std::vector<Uint32>> drawn;
  {
    Renderer renderer(gpu.get(), engine::Catalog{kSprites, kFonts, {}}, folder);
    for (int i = 0; i < frames; ++i) {
      renderer.draw(list, view, {view.w, view.h}, whole);
      drawn.push_back(gpu.read());
    }
    if (texts_rendered != nullptr) *texts_rendered = renderer.texts_rendered();
  }
  SDL_SetRenderDrawColor(gpu.get(), 0x40, 0x40, 0x40, 255);
  SDL_RenderClear(gpu.get());
  PlainCalls(gpu.get(), folder).draw(cmds);
  const std::vector<Uint32> plain = gpu.read();
  for (int i = 0; i < frames; ++i) {
    const auto [n, first] = differing(drawn[static_cast<std::size_t>(i)], plain, w);
    EXPECT_EQ(n, 0) << "frame " << i << ": pixels differ, the first at " << first;
  }
}

// Where a GPU renders, sprites drawn pixel for pixel come from one atlas and
// go in runs of one call; scaled ones from their own texture. Either way each
// pixel must be the one that a copy of the sprite's own texture gives: no
// neighbour in the atlas bleeding in, frames, flips, tint and fade as before,
// and rectangles and scaled sprites between runs kept in their order.
TEST_F(SdlRender, OnAGpuEverySpriteGivesThePixelsOfACopyOfItsOwnTexture) {
  const std::vector<DrawCmd> cmds{
      SpriteCmd{.sprite = 0, .frame = 0, .x = 10, .y = 10},  // frame 0, beside frame 1 in the strip
      SpriteCmd{.sprite = 0, .frame = 1, .x = 30, .y = 10},  // frame 1, beside frame 0
      SpriteCmd{.sprite = 1, .x = 50, .y = 10},              // the next strip in the atlas
      SpriteCmd{.sprite = 0, .x = 80, .y = 10, .xscale = -1},              // mirrored
      SpriteCmd{.sprite = 0, .frame = 1, .x = 90, .y = 30, .yscale = -1},  // upside down
      SpriteCmd{.sprite = 0, .x = 100, .y = 10, .tint = engine::kGreen},   // tinted
      SpriteCmd{.sprite = 2, .x = 120, .y = 10, .alpha = 0.5},             // see-through, faded
      SpriteCmd{.sprite = 0, .x = 140.4, .y = 10.6},                       // between whole pixels
      SpriteCmd{.sprite = 0, .x = 160, .y = 10, .xscale = 2.5, .yscale = 1.5},  // its own texture
      SpriteCmd{.sprite = 1, .x = 165, .y = 12},              // over the scaled one
      SpriteCmd{.sprite = 0, .frame = 1, .x = 200, .y = 10},  // under the rectangle
      RectCmd{.x1 = 203, .y1 = 8, .x2 = 213, .y2 = 14, .color = 0x00c0ffu},
      SpriteCmd{.sprite = 1, .x = 205, .y = 12},   // over the rectangle
      SpriteCmd{.sprite = 0, .x = 435, .y = 325},  // half off the screen
  };
  expect_plain_pixels({view.x, view.y, 440, 330}, cmds, folder_);
}

// On a GPU texts and rectangles are drawn from the atlas in the runs of
// sprites around them: each pixel as the text's own texture or a fill gives,
// aligned, between whole pixels, blended, outlined, in the draw order.
TEST_F(SdlRender, OnAGpuTextsAndRectanglesGiveThePixelsOfTheirOwnCalls) {
  const std::vector<DrawCmd> cmds{
      RectCmd{.x1 = 5, .y1 = 5, .x2 = 200, .y2 = 60, .color = 0x604020},
      TextCmd{.font = 0, .color = engine::kWhite, .x = 10, .y = 10, .text = "Money: $120"},
      TextCmd{.font = 0,
              .color = 0xffff00,
              .align = Align::center,
              .x = 100.5,
              .y = 30.4,
              .text = "Depth: 12 m"},
      TextCmd{
          .font = 0, .color = 0x00ff00, .align = Align::right, .x = 195, .y = 44, .text = "Hull"},
      RectCmd{.x1 = 20, .y1 = 20, .x2 = 120, .y2 = 50, .color = engine::kRed, .alpha = 0.4},
      RectCmd{.x1 = 150.4,
              .y1 = 70.6,
              .x2 = 250.2,
              .y2 = 99.5,
              .color = engine::kGreen,
              .outline = true},
      SpriteCmd{.sprite = 2, .x = 145, .y = 65, .alpha = 0.7},  // over the outline's corner
      TextCmd{.font = 0, .color = engine::kWhite, .x = 148, .y = 68, .text = "over the pane"},
      SpriteCmd{.sprite = 0, .x = 170, .y = 72, .xscale = 2, .yscale = 2},  // over the text
      RectCmd{.x1 = 180, .y1 = 75, .x2 = 190, .y2 = 80, .color = 0x0000ff, .alpha = 0.999},
      RectCmd{.x1 = 430, .y1 = 320, .x2 = 460, .y2 = 350, .color = engine::kWhite},  // half off
      TextCmd{.font = 0, .color = engine::kRed, .x = 400, .y = 318, .text = "off the edge"},
  };
  expect_plain_pixels({view.x, view.y, 440, 330}, cmds, folder_);
}

// More large texts in a frame than the atlas holds: when its text band is
// full it is cleared and filled again, in the middle of a frame, and again
// in the next. The texts drawn before that keep their pixels, and those
// dropped with the band are rendered anew.
TEST_F(SdlRender, OnAGpuTextsBeyondWhatTheAtlasHoldsKeepTheirPixels) {
  std::vector<DrawCmd> cmds;
  for (int i = 0; i < 24; ++i) {
    cmds.push_back(TextCmd{.font = 1,
                           .color = i % 2 == 0 ? engine::kWhite : 0x40c0ffu,
                           .x = 5.0 + 650 * (i % 2),
                           .y = 5.0 + 110 * (i / 2),
                           .text = "MMMMM " + std::to_string(i)});
  }
  std::uint64_t rendered = 0;
  expect_plain_pixels({view.x, view.y, 1300, 1330}, cmds, folder_, 2, &rendered);
  if (!HasFatalFailure() && !IsSkipped()) {
    EXPECT_GT(rendered, cmds.size());  // some were dropped with the band
  }
}

// On a GPU, too: there the world at twice its size is drawn into the world
// picture, a texture, from the atlas (rectangles too), and scaled; at its
// size it is drawn straight to the screen.
TEST_F(SdlRender, OnAGpuTheWorldAtTwiceItsSizeIsEveryPixelDoubled) {
  DrawList list;
  list.background = 0x405060;
  list.world = doubling_scene();
  std::array<std::vector<Uint32>, 2> drawn;  // at the view's size and at twice that
  for (const int scale : {1, 2}) {
    const Gpu gpu(440 * scale, 330 * scale);
    if (gpu.get() == nullptr) GTEST_SKIP() << "no GPU renderer here: " << gpu.why();
    Renderer renderer(gpu.get(), engine::Catalog{kSprites, kFonts, {}}, folder_);
    renderer.draw(list, view, {320, 240}, fit_view({440.0 * scale, 330.0 * scale}, {440, 330}));
    drawn[static_cast<std::size_t>(scale - 1)] = gpu.read();
  }
  int differ = 0;
  for (std::size_t y = 0; y < 660; ++y)
    for (std::size_t x = 0; x < 880; ++x)
      differ += drawn[1][y * 880 + x] == drawn[0][y / 2 * 440 + x / 2] ? 0 : 1;
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(drawn[0][200 * 440 + 300] & 0xffffffu, 0x605040u);  // the scene's colour behind
}

// A frame like the game's: a row of real sprites (when the assets have been
// made), a HUD text and a health bar, saved as a PNG and read back.
TEST(SdlRenderFrame, AFrameOfTheGameIsNotBlank) {
  ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0);
  ASSERT_EQ(TTF_Init(), 0);
  const engine::Catalog catalog = assets::catalog();
  const std::filesystem::path assets = ROCKBORE_SOURCE_ASSETS;
  const bool real = std::filesystem::exists(assets / "sprites" / "dirt.png");
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 880, 660, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    Renderer renderer(sdl, catalog, assets);
    DrawList list;
    for (const char* name : {"dirt", "coal", "stone", "gold", "player"}) {
      const int i = catalog.sprite(name);
      ASSERT_GE(i, 0) << name;
      list.world.push_back(SpriteCmd{.sprite = i, .x = 50.0 * list.world.size(), .y = 100});
    }
    if (!real) {
      // Without the made assets, stand-in blocks of colour.
      for (int i = 0; i < 5; ++i) {
        list.world.push_back(RectCmd{.x1 = 50.0 * i,
                                     .y1 = 100,
                                     .x2 = 50.0 * i + 50,
                                     .y2 = 150,
                                     .color = engine::Color(0x204080u * (i + 1))});
      }
    }
    list.overlay.push_back(TextCmd{.font = catalog.font("font_game_hud"),
                                   .color = engine::kWhite,
                                   .x = 10,
                                   .y = 10,
                                   .text = "Depth: 12 m"});
    list.overlay.push_back(
        RectCmd{.x1 = 10, .y1 = 40, .x2 = 110, .y2 = 50, .color = engine::kBlack, .outline = true});
    list.overlay.push_back(
        RectCmd{.x1 = 11, .y1 = 41, .x2 = 80, .y2 = 49, .color = engine::kGreen});
    renderer.draw(list, {0, 0, 440, 330}, {320, 240}, fit_view({880, 660}, {440, 330}));
    SDL_RenderPresent(sdl);
  }
  SDL_DestroyRenderer(sdl);

  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / "rockbore_render_frame.png";
  ASSERT_EQ(IMG_SavePNG(target.get(), engine::utf8(png).c_str()), 0) << IMG_GetError();
  SurfacePtr loaded(IMG_Load(engine::utf8(png).c_str()));
  ASSERT_TRUE(loaded);
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  std::filesystem::remove(png);
  const auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::tuple{int{p[0]}, int{p[1]}, int{p[2]}};
  };
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < rgba->h; y += 3)
    for (int x = 0; x < rgba->w; x += 3) colours.insert(pixel(x, y));
  EXPECT_GE(colours.size(), 6u) << (real ? "with the real sprites" : "with stand-in blocks");
  // The bar's fill in the middle of its span (overlay (45, 45) at 2.75 a unit).
  EXPECT_EQ(pixel(static_cast<int>(45 * 2.75), static_cast<int>(45 * 2.75)), std::tuple(0, 128, 0));
  TTF_Quit();
  IMG_Quit();
}

// An image drawn in text: '.' clear, '#' opaque white, '+' see-through
// white, '*' see-through red; cut into tiles of 2 x 2 pixels.
struct PiecesCase {
  const char* what;
  std::vector<std::string> rows;
  int x0, w;  // the frame's columns within the rows
  std::vector<Piece> pieces;
};

void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.what; }

constexpr engine::sdl::Rgba kSeeThroughWhite{255, 255, 255, 128};
constexpr engine::sdl::Rgba kSeeThroughRed{255, 0, 0, 128};
constexpr auto kOpaque = engine::sdl::PieceFill::opaque;
constexpr auto kFlat = engine::sdl::PieceFill::flat;
constexpr auto kBlended = engine::sdl::PieceFill::blended;

class Pieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(Pieces, CutAFrameIntoTheRectanglesThatHoldPixels) {
  const PiecesCase& c = GetParam();
  const int stride = static_cast<int>(c.rows.front().size());
  std::vector<std::uint8_t> rgba;
  for (const std::string& row : c.rows) {
    for (char ch : row) {
      const engine::sdl::Rgba px = ch == '#'   ? engine::sdl::Rgba{255, 255, 255, 255}
                                   : ch == '+' ? kSeeThroughWhite
                                   : ch == '*' ? kSeeThroughRed
                                               : engine::sdl::Rgba{255, 255, 255, 0};
      rgba.insert(rgba.end(), {px.r, px.g, px.b, px.a});
    }
  }
  const int h = static_cast<int>(c.rows.size());
  EXPECT_EQ(cut_into_pieces(rgba, stride, c.x0, 0, c.w, h, 2), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pieces,
    ::testing::Values(
        PiecesCase{"clear", {"....", "...."}, 0, 4, {}},
        PiecesCase{"opaque, with tiles cut short at the edges",
                   {"#####", "#####", "#####"},
                   0,
                   5,
                   {{0, 0, 5, 3, kOpaque, {}}}},
        PiecesCase{
            "one see-through pixel makes its tile blend",
            {"####", "###+", "####", "####"},
            0,
            4,
            {{0, 0, 2, 2, kOpaque, {}}, {2, 0, 2, 2, kBlended, {}}, {0, 2, 4, 2, kOpaque, {}}}},
        PiecesCase{"a clear middle is left out",
                   {"##..##", "##..##", "......", "......", "##..+*", "##..*+"},
                   0,
                   6,
                   {{0, 0, 2, 2, kOpaque, {}},
                    {4, 0, 2, 2, kOpaque, {}},
                    {0, 4, 2, 2, kOpaque, {}},
                    {4, 4, 2, 2, kBlended, {}}}},
        PiecesCase{"like rows make one tall piece, an unlike row starts a new one",
                   {"####", "####", "####", "####", "##..", "##.."},
                   0,
                   4,
                   {{0, 0, 4, 4, kOpaque, {}}, {0, 4, 2, 2, kOpaque, {}}}},
        PiecesCase{"tiles of one see-through colour are flat, and join only tiles of that colour",
                   {"++++**", "++++**", "+++...", "+++..."},
                   0,
                   6,
                   {{0, 0, 4, 2, kFlat, kSeeThroughWhite},
                    {4, 0, 2, 2, kFlat, kSeeThroughRed},
                    {0, 2, 2, 2, kFlat, kSeeThroughWhite},
                    {2, 2, 2, 2, kBlended, {}}}},
        PiecesCase{"the second frame of a strip, relative to its corner",
                   {"##..", "##.#"},
                   2,
                   2,
                   {{0, 0, 2, 2, kBlended, {}}}},
        PiecesCase{"a frame past the image's edge", {"##", "##"}, 1, 2, {}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(CheapestPieces, SmallTilesWhereTheyLeaveOutClearPartsOneLargePieceOtherwise) {
  // 64 x 64: an opaque square of 8 in one corner, the rest clear.
  std::vector<std::uint8_t> corner(64 * 64 * 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) corner[(y * 64 + x) * 4 + 3] = 255;
  EXPECT_EQ(cheapest_pieces(corner, 64, 0, 0, 64, 64),
            (std::vector<Piece>{{0, 0, 8, 8, engine::sdl::PieceFill::opaque, {}}}));
  // The same image wholly opaque, and wholly one see-through colour.
  std::vector<std::uint8_t> opaque(64 * 64 * 4, 255);
  EXPECT_EQ(cheapest_pieces(opaque, 64, 0, 0, 64, 64),
            (std::vector<Piece>{{0, 0, 64, 64, engine::sdl::PieceFill::opaque, {}}}));
  std::vector<std::uint8_t> glass(64 * 64 * 4, 90);
  EXPECT_EQ(cheapest_pieces(glass, 64, 0, 0, 64, 64),
            (std::vector<Piece>{{0, 0, 64, 64, engine::sdl::PieceFill::flat, {90, 90, 90, 90}}}));
}

// Window size -> screen rectangle -> pointer fractions.
struct LetterboxCase {
  const char* what;
  Vec2 output;
  Rect screen;
  Vec2 window_point;  // fraction of the window
  Vec2 fraction;      // fraction of the screen
};

void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.what; }

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, MapsWindowPointsOntoTheScreen) {
  const LetterboxCase& c = GetParam();
  const Rect r = fit_view(c.output, {440, 330});
  EXPECT_DOUBLE_EQ(r.x, c.screen.x);
  EXPECT_DOUBLE_EQ(r.y, c.screen.y);
  EXPECT_DOUBLE_EQ(r.w, c.screen.w);
  EXPECT_DOUBLE_EQ(r.h, c.screen.h);
  const Vec2 f = screen_fraction(c.window_point, c.output, r);
  EXPECT_NEAR(f.x, c.fraction.x, 1e-9);
  EXPECT_NEAR(f.y, c.fraction.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Letterbox,
    ::testing::Values(
        LetterboxCase{"exact double", {880, 660}, {0, 0, 880, 660}, {0.25, 0.5}, {0.25, 0.5}},
        LetterboxCase{"the view itself", {440, 330}, {0, 0, 440, 330}, {1, 1}, {1, 1}},
        // Wider than 4:3: bars left and right.
        LetterboxCase{"wide centre", {1280, 660}, {200, 0, 880, 660}, {0.5, 0.5}, {0.5, 0.5}},
        LetterboxCase{
            "wide screen edge", {1280, 660}, {200, 0, 880, 660}, {200.0 / 1280, 0}, {0, 0}},
        LetterboxCase{
            "wide left bar", {1280, 660}, {200, 0, 880, 660}, {0, 0.5}, {-200.0 / 880, 0.5}},
        LetterboxCase{
            "wide right bar", {1280, 660}, {200, 0, 880, 660}, {1, 0.5}, {1080.0 / 880, 0.5}},
        // Taller than 4:3: bars above and below.
        LetterboxCase{
            "tall top bar", {880, 1000}, {0, 170, 880, 660}, {0.5, 0}, {0.5, -170.0 / 660}},
        LetterboxCase{
            "tall screen bottom", {880, 1000}, {0, 170, 880, 660}, {0.5, 830.0 / 1000}, {0.5, 1}},
        // A scale that is not whole: 700 / 330 tall, 933 of 1000 wide.
        LetterboxCase{
            "fractional", {1000, 700}, {33, 0, 933, 700}, {0.5, 0.5}, {(500.0 - 33) / 933, 0.5}},
        // High DPI: the output has twice the window's points; fractions are the same.
        LetterboxCase{"high dpi", {2560, 1320}, {400, 0, 1760, 1320}, {0.5, 0.25}, {0.5, 0.25}},
        LetterboxCase{"minimised", {0, 0}, {0, 0, 0, 0}, {0.5, 0.5}, {-1, -1}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace
