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
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/catalog.h"
#include "engine/draw_list.h"
#include "engine/paths.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/renderer.h"

namespace {

using engine::Align;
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
constexpr std::array kFonts = {engine::FontInfo{"plain", "DejaVuSans-Bold.ttf", 12}};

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

// The world at twice the view's size is the world at its size with every
// pixel doubled: blends, tints, mirrors, clear and see-through parts of
// sprites, bars and the edges of the view, all as before they are scaled.
TEST_F(SdlRender, TheWorldAtTwiceItsSizeIsEveryPixelDoubled) {
  DrawList list;
  list.background = 0x405060;
  list.world.push_back(
      RectCmd{.x1 = 1100, .y1 = 2100, .x2 = 1200, .y2 = 2200, .color = engine::kWhite});
  list.world.push_back(SpriteCmd{.sprite = 0, .frame = 0, .x = 996, .y = 1995});  // over the corner
  list.world.push_back(SpriteCmd{.sprite = 0, .frame = 0, .x = 1050, .y = 2050, .xscale = -1});
  list.world.push_back(SpriteCmd{.sprite = 1, .x = 1105, .y = 2105, .alpha = 0.5});
  list.world.push_back(
      SpriteCmd{.sprite = 2, .x = 1110, .y = 2110, .xscale = 3, .yscale = 2, .tint = 0xff80ff});
  list.world.push_back(SpriteCmd{.sprite = 2, .x = 1432, .y = 2325});  // over the far corner
  list.world.push_back(RectCmd{
      .x1 = 1150, .y1 = 2150, .x2 = 1250, .y2 = 2250, .color = engine::kRed, .alpha = 0.25});
  list.world.push_back(RectCmd{
      .x1 = 1300, .y1 = 2000, .x2 = 1340, .y2 = 2030, .color = engine::kGreen, .outline = true});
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

// A frame like the game's: a row of real sprites (when the assets have been
// made), a HUD text and a health bar, saved as a PNG and read back.
// Where a GPU renders, sprites drawn pixel for pixel come from one atlas and
// go in runs of one call; scaled ones from their own texture. Either way each
// pixel must be the one that a copy of the sprite's own texture gives: no
// neighbour in the atlas bleeding in, frames, flips, tint and fade as before,
// and rectangles and scaled sprites between runs kept in their order.
TEST_F(SdlRender, OnAGpuEverySpriteGivesThePixelsOfACopyOfItsOwnTexture) {
  constexpr int kW = 440;
  constexpr int kH = 330;
  // The video and the GL driver stay loaded to the end of the program: unloaded,
  // the driver's own leftovers could not be told from ours by a leak checker.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_LoadLibrary(nullptr);
  SDL_Window* window = SDL_CreateWindow("gpu", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
  SDL_Renderer* gpu =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (gpu == nullptr) {
    if (window != nullptr) SDL_DestroyWindow(window);
    GTEST_SKIP() << "no GPU renderer here: " << SDL_GetError();
  }
  const Rect whole{0, 0, kW, kH};
  DrawList list;
  list.view = view;
  list.background = 0x404040;
  const auto at = [&](double x, double y) { return std::pair{view.x + x, view.y + y}; };
  // One row per case: sprite, frame, where, scale, tint, fade.
  struct Case {
    int sprite, frame;
    double x, y, xscale, yscale;
    engine::Color tint;
    double alpha;
  };
  const std::array cases{
      Case{0, 0, 10, 10, 1, 1, engine::kWhite, 1},       // frame 0, beside frame 1 in the strip
      Case{0, 1, 30, 10, 1, 1, engine::kWhite, 1},       // frame 1, beside frame 0
      Case{1, 0, 50, 10, 1, 1, engine::kWhite, 1},       // the next strip in the atlas
      Case{0, 0, 80, 10, -1, 1, engine::kWhite, 1},      // mirrored
      Case{0, 1, 90, 30, 1, -1, engine::kWhite, 1},      // upside down
      Case{0, 0, 100, 10, 1, 1, engine::kGreen, 1},      // tinted
      Case{2, 0, 120, 10, 1, 1, engine::kWhite, 0.5},    // see-through, faded
      Case{0, 0, 140.4, 10.6, 1, 1, engine::kWhite, 1},  // between whole pixels
      Case{0, 0, 160, 10, 2.5, 1.5, engine::kWhite, 1},  // scaled: its own texture
      Case{1, 0, 165, 12, 1, 1, engine::kWhite, 1},      // over the scaled one
      Case{0, 1, 200, 10, 1, 1, engine::kWhite, 1},      // under the rectangle
      Case{1, 0, 205, 12, 1, 1, engine::kWhite, 1},      // over the rectangle
      Case{0, 0, 435, 325, 1, 1, engine::kWhite, 1},     // half off the screen
  };
  for (const Case& k : cases) {
    const auto [x, y] = at(k.x, k.y);
    list.world.push_back(SpriteCmd{.sprite = k.sprite,
                                   .frame = k.frame,
                                   .x = x,
                                   .y = y,
                                   .xscale = k.xscale,
                                   .yscale = k.yscale,
                                   .tint = k.tint,
                                   .alpha = k.alpha});
    if (&k == &cases[10]) {
      const auto [rx, ry] = at(203, 8);
      list.world.push_back(
          RectCmd{.x1 = rx, .y1 = ry, .x2 = rx + 10, .y2 = ry + 6, .color = 0x00c0ffu});
    }
  }
  std::vector<Uint32> drawn(static_cast<std::size_t>(kW) * kH);
  std::vector<Uint32> copied(drawn.size());
  {
    Renderer renderer(gpu, engine::Catalog{kSprites, kFonts, {}}, folder_);
    renderer.draw(list, view, {kW, kH}, whole);
    ASSERT_EQ(SDL_RenderReadPixels(gpu, nullptr, SDL_PIXELFORMAT_ARGB8888, drawn.data(), kW * 4),
              0);
  }
  // The same with plain copies of each sprite's own texture.
  SDL_SetRenderDrawColor(gpu, 0x40, 0x40, 0x40, 255);
  SDL_RenderClear(gpu);
  const std::array<const char*, 3> names{"strip", "checker", "pane"};
  std::array<SDL_Texture*, 3> own{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    own[i] = IMG_LoadTexture(
        gpu, engine::utf8(folder_ / "sprites" / (std::string(names[i]) + ".png")).c_str());
    ASSERT_NE(own[i], nullptr) << IMG_GetError();
    SDL_SetTextureBlendMode(own[i], SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(own[i], SDL_ScaleModeNearest);
  }
  for (const Case& k : cases) {
    const auto edge = [](double a, double b) {
      const auto s = static_cast<int>(std::lround(std::min(a, b)));
      return std::pair{s, static_cast<int>(std::lround(std::max(a, b))) - s};
    };
    const auto [dx, dw] = edge(k.x, k.x + 10 * k.xscale);
    const auto [dy, dh] = edge(k.y, k.y + 10 * k.yscale);
    SDL_Texture* t = own[static_cast<std::size_t>(k.sprite)];
    SDL_SetTextureColorMod(t, engine::red_of(k.tint), engine::green_of(k.tint),
                           engine::blue_of(k.tint));
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(k.alpha * 255)));
    const SDL_Rect src{k.frame * 10, 0, 10, 10};
    const SDL_Rect dst{dx, dy, dw, dh};
    const auto flip = static_cast<SDL_RendererFlip>((k.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (k.yscale < 0 ? SDL_FLIP_VERTICAL : 0));
    SDL_RenderCopyEx(gpu, t, &src, &dst, 0, nullptr, flip);
    if (&k == &cases[10]) {
      SDL_SetRenderDrawBlendMode(gpu, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(gpu, 0xff, 0xc0, 0x00, 255);
      const SDL_Rect r{203, 8, 10, 6};
      SDL_RenderFillRect(gpu, &r);
    }
  }
  ASSERT_EQ(SDL_RenderReadPixels(gpu, nullptr, SDL_PIXELFORMAT_ARGB8888, copied.data(), kW * 4), 0);
  for (SDL_Texture* t : own) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(gpu);
  SDL_DestroyWindow(window);

  int differ = 0;
  std::string first;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kW + x;
      if (drawn[i] == copied[i]) continue;
      if (differ++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differ, 0) << "pixels differ, the first at " << first;
  // Not a blank picture on both sides: the strip's red is there.
  EXPECT_EQ(drawn[static_cast<std::size_t>(15) * kW + 11] & 0xffffffu, 0xff0000u);
}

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
