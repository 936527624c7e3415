#include "engine/sdl/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <span>
#include <variant>

#include "engine/paths.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/output_span.h"

namespace engine::sdl {

void TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
void FontDeleter::operator()(_TTF_Font* f) const { TTF_CloseFont(f); }

namespace {

std::uint8_t to_byte(double unit) {
  return static_cast<std::uint8_t>(round_half_away(std::clamp(unit, 0.0, 1.0) * 255));
}

constexpr Rgba kOpaqueWhite{255, 255, 255, 255};

// The atlas's side where the GPU allows it (16 MB); the white block's side.
constexpr int kAtlasSide = 2048;
constexpr int kWhiteSide = 3;

// Folds one more value into a hash. The seed is shifted and added in, so the order of the values
// counts.
std::size_t mix(std::size_t seed, std::size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// Covers what the rendered texture depends on. Alignment changes only texts of several lines, but
// is part of the key for single lines too.
std::size_t Renderer::TextKeyHash::operator()(const TextKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  h = mix(h, static_cast<std::size_t>(k.font));
  h = mix(h, static_cast<std::size_t>(k.pixels));
  h = mix(h, k.color);
  return mix(h, static_cast<std::size_t>(k.align));
}

std::size_t Renderer::FontKeyHash::operator()(const FontKey& k) const {
  return mix(static_cast<std::size_t>(k.font), static_cast<std::size_t>(k.pixels));
}

Renderer::Renderer(SDL_Renderer* renderer, Catalog catalog, std::filesystem::path assets)
    : renderer_(renderer),
      catalog_(catalog),
      assets_(std::move(assets)),
      sprites_(catalog.sprites.size()),
      font_missing_(catalog.fonts.size(), false) {
  SDL_RendererInfo info{};
  gpu_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

Renderer::~Renderer() = default;

void Renderer::draw(const DrawList& list, const Rect& view, Vec2 overlay, const Rect& screen) {
  // Asked first: SDL queues a command for every clip set after it has sent
  // its queue, even for the clip it has, and that would be sent on its own.
  if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) SDL_RenderSetClipRect(renderer_, nullptr);
  if (screen.empty()) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return;
  }
  const PassScale world = pass_scale(screen, {view.w, view.h});
  if (world.sy != text_scale_) {
    text_lru_.clear();
    text_index_.clear();
    text_area_.clear();
    fonts_.clear();
    text_scale_ = world.sy;
  }
  // The picture first: SDL sends what it has queued to the GPU when the
  // target changes, and the output's commands then go in one batch.
  std::span<const DrawCmd> rest = list.world;
  SDL_Texture* picture = nullptr;
  const std::size_t n = world.sx > 1 || world.sy > 1 ? picture_length(list.world, view) : 0;
  if (n > 0) picture = world_picture(view, list.background, rest.first(n));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (gpu_) {
    SDL_RenderClear(renderer_);
  } else {
    clear_bars(screen);
  }
  // Nothing is drawn in the bars beside the screen.
  const SDL_Rect clip{static_cast<int>(screen.x), static_cast<int>(screen.y),
                      static_cast<int>(screen.w), static_cast<int>(screen.h)};
  SDL_RenderSetClipRect(renderer_, &clip);
  if (picture != nullptr) {
    rest = rest.subspan(n);
    SDL_RenderCopy(renderer_, picture, nullptr, &clip);
  } else {
    fill(clip,
         Rgba{red_of(list.background), green_of(list.background), blue_of(list.background), 255},
         false);
  }
  draw_pass(rest, view.x, view.y, world.sx, world.sy, screen);
  const PassScale over = pass_scale(screen, overlay);
  draw_pass(list.overlay, 0, 0, over.sx, over.sy, screen);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Returns how many leading commands can go into the low-resolution picture: all of them if none
// needs the output's resolution, 0 if the first one does. Commands after the first sharp one stay
// out even if they would qualify, since drawing them earlier would change what covers what.
std::size_t Renderer::picture_length(std::span<const DrawCmd> cmds, const Rect& view) const {
  // The picture ends at the first text, or at the first sprite drawn smaller
  // than its art that would show (its detail would be lost at the view's
  // resolution), unless that art is soft. A sprite wholly outside the view
  // draws nothing either way, so it never ends the picture.
  const auto sharp = std::find_if(cmds.begin(), cmds.end(), [&](const DrawCmd& cmd) {
    if (std::holds_alternative<TextCmd>(cmd)) return true;
    const auto* s = std::get_if<SpriteCmd>(&cmd);
    // Sizes are compared without sign, so a sprite mirrored at scale -1 counts as full size.
    if (s == nullptr || (std::abs(s->xscale) >= 1 && std::abs(s->yscale) >= 1)) return false;
    if (s->sprite < 0 || static_cast<std::size_t>(s->sprite) >= catalog_.sprites.size()) {
      return false;  // draws nothing
    }
    const SpriteInfo& info = catalog_.sprites[static_cast<std::size_t>(s->sprite)];
    if (info.soft) return false;
    // A negative scale puts this edge on the other side of the position: x 100, width 32 and
    // xscale -0.5 give 84, so the sprite spans 84 to 100. Hence the min and max below.
    const double x1 = s->x + info.width * s->xscale;
    const double y1 = s->y + info.height * s->yscale;
    const bool outside = std::max(s->x, x1) <= view.x || std::min(s->x, x1) >= view.right() ||
                         std::max(s->y, y1) <= view.y || std::min(s->y, y1) >= view.bottom();
    return !outside;
  });
  return static_cast<std::size_t>(sharp - cmds.begin());
}

SDL_Texture* Renderer::world_picture(const Rect& view, Color background,
                                     std::span<const DrawCmd> cmds) {
  const int w = static_cast<int>(std::lround(view.w));
  const int h = static_cast<int>(std::lround(view.h));
  if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return nullptr;
  if (!picture_ || picture_w_ != w || picture_h_ != h) {
    // On a GPU in the atlas's format, so that one shader draws both; it is
    // copied blended, as the runs around it are, which spares two changes of
    // the GPU's blend state a frame and gives the same pixels: the picture
    // is opaque, cleared so, and blending over opaque pixels keeps them so.
    picture_.reset(SDL_CreateTexture(renderer_,
                                     gpu_ ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, w, h));
    picture_w_ = w;
    picture_h_ = h;
    if (!picture_) return nullptr;
    SDL_SetTextureBlendMode(picture_.get(), gpu_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
  }
  if (SDL_SetRenderTarget(renderer_, picture_.get()) != 0) return nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  const Rgba scene{red_of(background), green_of(background), blue_of(background), 255};
  if (gpu_) {
    // A quad of the scene's colour at the head of the run: opaque, it gives
    // what a clear gives, and the output's clear to black keeps the GPU's
    // clear colour from changing twice a frame.
    fill({0, 0, w, h}, scene, false);
  } else {
    SDL_SetRenderDrawColor(renderer_, scene.r, scene.g, scene.b, scene.a);
    SDL_RenderClear(renderer_);
  }
  draw_pass(cmds, view.x, view.y, 1, 1, Rect{0, 0, double(w), double(h)});
  SDL_SetRenderTarget(renderer_, nullptr);
  return picture_.get();
}

// Expects the black colour, the blend mode and the lifted clip that draw() has set. The screen
// area itself isn't cleared, as the background covers it.
void Renderer::clear_bars(const Rect& screen) {
  int ow = 0;
  int oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const int x0 = static_cast<int>(screen.x);
  const int y0 = static_cast<int>(screen.y);
  const int x1 = static_cast<int>(screen.x + screen.w);
  const int y1 = static_cast<int>(screen.y + screen.h);
  // Top and bottom bars take the full width, side bars only the height between them. For an output
  // of 1000 × 600 and a screen 800 wide at x 100, the first two have no height and are skipped,
  // and the sides are 100 wide at x 0 and 900.
  const std::array<SDL_Rect, 4> bars{{
      {0, 0, ow, y0},
      {0, y1, ow, oh - y1},
      {0, y0, x0, y1 - y0},
      {x1, y0, ow - x1, y1 - y0},
  }};
  for (const SDL_Rect& b : bars) {
    if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
  }
}

void Renderer::draw_pass(std::span<const DrawCmd> cmds, double left, double top, double sx,
                         double sy, const Rect& screen) {
  for (const DrawCmd& cmd : cmds) {
    if (const auto* s = std::get_if<SpriteCmd>(&cmd)) {
      draw_sprite(*s, left, top, sx, sy, screen);
    } else if (const auto* t = std::get_if<TextCmd>(&cmd)) {
      draw_text(*t, left, top, sx, sy, screen);
    } else if (const auto* r = std::get_if<RectCmd>(&cmd)) {
      draw_rect(*r, left, top, sx, sy, screen);
    }
  }
  flush_quads();
}

bool Renderer::atlas_ready() {
  if (atlas_tried_) return atlas_ != nullptr;
  atlas_tried_ = true;
  SDL_RendererInfo info{};
  if (!gpu_ || SDL_GetRendererInfo(renderer_, &info) != 0) return false;
  atlas_w_ = info.max_texture_width > 0 ? std::min(kAtlasSide, info.max_texture_width) : kAtlasSide;
  atlas_h_ =
      info.max_texture_height > 0 ? std::min(kAtlasSide, info.max_texture_height) : kAtlasSide;
  atlas_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                 atlas_w_, atlas_h_));
  if (!atlas_) return false;
  SDL_SetTextureBlendMode(atlas_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(atlas_.get(), SDL_ScaleModeNearest);
  // Cleared, so that the gaps hold nothing, a band of rows at a time (one
  // buffer for the whole would stay in a browser's memory for good); the
  // white block in the first band.
  constexpr int kBand = 64;
  std::vector<std::uint32_t> band(static_cast<std::size_t>(atlas_w_) * kBand, 0);
  const auto white = [&](std::uint32_t value) {
    for (int y = 0; y < kWhiteSide; ++y) {
      std::fill_n(band.begin() + static_cast<std::ptrdiff_t>(y + 1) * atlas_w_ - kWhiteSide,
                  kWhiteSide, value);
    }
  };
  white(0xffffffffU);
  for (int y = 0; y < atlas_h_; y += kBand) {
    const SDL_Rect rows{0, y, atlas_w_, std::min(kBand, atlas_h_ - y)};
    if (SDL_UpdateTexture(atlas_.get(), &rows, band.data(), atlas_w_ * 4) != 0) {
      atlas_.reset();
      return false;
    }
    if (y == 0) white(0);
  }
  const int texts = atlas_h_ * 3 / 4;
  sprite_area_ = Shelves(0, texts, atlas_w_ - kWhiteSide);
  text_area_ = Shelves(texts + Shelves::kGap, atlas_h_, atlas_w_ - kWhiteSide);
  return true;
}

std::optional<Spot> Renderer::place_in_atlas(Shelves& area, SDL_Surface* rgba) {
  const std::optional<Spot> at = area.place(rgba->w, rgba->h);
  if (!at) return std::nullopt;
  const SDL_Rect rect{at->x, at->y, rgba->w, rgba->h};
  if (SDL_UpdateTexture(atlas_.get(), &rect, rgba->pixels, rgba->pitch) != 0) return std::nullopt;
  return at;
}

bool Renderer::place_text(TextEntry& entry, SDL_Surface* surface) {
  // A text taller than a quarter of the band (a page of help) would crowd
  // out the rest: it keeps a texture of its own.
  if (!atlas_ready() || !text_area_.fits(entry.w, entry.h) || entry.h > text_area_.height() / 4)
    return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return false;
  entry.atlas = place_in_atlas(text_area_, rgba);
  if (!entry.atlas) {
    // The band is full: it is cleared whole, and the texts that were in it
    // are rendered again when next drawn. The run not yet drawn may hold
    // some of them.
    flush_quads();
    for (auto it = text_lru_.begin(); it != text_lru_.end();) {
      if (it->atlas) {
        text_index_.erase(it->key);
        it = text_lru_.erase(it);
      } else {
        ++it;
      }
    }
    text_area_.clear();
    entry.atlas = place_in_atlas(text_area_, rgba);
  }
  SDL_FreeSurface(rgba);
  return entry.atlas.has_value();
}

void Renderer::queue_quad(const SDL_Rect& src, const SDL_Rect& dst, bool flip_x, bool flip_y,
                          Rgba color) {
  const auto tw = static_cast<float>(atlas_w_);
  const auto th = static_cast<float>(atlas_h_);
  const float minu = static_cast<float>(src.x) / tw;
  const float minv = static_cast<float>(src.y) / th;
  const float maxu = static_cast<float>(src.x + src.w) / tw;
  const float maxv = static_cast<float>(src.y + src.h) / th;
  float minx = static_cast<float>(dst.x);
  float maxx = static_cast<float>(dst.x + dst.w);
  float miny = static_cast<float>(dst.y);
  float maxy = static_cast<float>(dst.y + dst.h);
  if (flip_x) std::swap(minx, maxx);
  if (flip_y) std::swap(miny, maxy);
  add_quad(minx, miny, maxx, maxy, minu, minv, maxu, maxv, color);
}

void Renderer::add_quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                        float v1, Rgba color) {
  quad_corners_.insert(quad_corners_.end(),
                       {Corner{x0, y0, color, u0, v0}, Corner{x1, y0, color, u1, v0},
                        Corner{x1, y1, color, u1, v1}, Corner{x0, y1, color, u0, v1}});
}

void Renderer::fill(const SDL_Rect& r, Rgba color, bool blend) {
  if (atlas_ready()) {
    // Every corner at the middle of the white block: each pixel is the
    // colour times white, blended, which for a colour of full alpha is the
    // colour itself, as a fill without blending gives.
    const auto w = static_cast<float>(atlas_w_);
    const float u = (w - kWhiteSide / 2.0F) / w;
    const float v = (kWhiteSide / 2.0F) / static_cast<float>(atlas_h_);
    add_quad(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
             static_cast<float>(r.y + r.h), u, v, u, v, color);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer_, &r);
}

void Renderer::flush_quads() {
  if (quad_corners_.empty()) return;
  static_assert(sizeof(Rgba) == sizeof(SDL_Color) && offsetof(Rgba, a) == offsetof(SDL_Color, a));
  const auto quads = static_cast<int>(quad_corners_.size() / 4);
  for (auto first = static_cast<int>(quad_indices_.size() / 6 * 4); first < quads * 4; first += 4) {
    quad_indices_.insert(quad_indices_.end(),
                         {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  const Corner& c = quad_corners_.front();
  SDL_RenderGeometryRaw(renderer_, atlas_.get(), &c.x, sizeof(Corner),
                        reinterpret_cast<const SDL_Color*>(&c.color), sizeof(Corner), &c.u,
                        sizeof(Corner), quads * 4, quad_indices_.data(), quads * 6, sizeof(int));
  quad_corners_.clear();
}

Renderer::Sprite& Renderer::sprite(int index) {
  Sprite& s = sprites_[static_cast<std::size_t>(index)];
  if (s.tried) return s;
  s.tried = true;
  const SpriteInfo& info = catalog_.sprites[static_cast<std::size_t>(index)];
  // UTF-8, which SDL takes on every platform.
  const std::string file = utf8(assets_ / "sprites" / (std::string(info.name) + ".png"));
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (surface == nullptr) {
    std::fprintf(stderr, "rockbore: sprite %s not loaded: %s\n", file.c_str(), IMG_GetError());
    return s;
  }
  s.frames = std::clamp(info.width > 0 ? surface->w / info.width : 0, 0, info.frames);
  // RGBA32 keeps its bytes in r, g, b, a order, as the pieces want them; its
  // rows of four-byte pixels are a whole number of pixels apart.
  if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(rgba->pixels),
                                              static_cast<std::size_t>(rgba->pitch) * rgba->h);
    const int h = std::min(info.height, rgba->h);
    s.height = h;
    for (int f = 0; f < s.frames; ++f) {
      s.pieces.push_back(
          gpu_ ? std::vector<Piece>{Piece{0, 0, info.width, h, PieceFill::blended, {}}}
               : cheapest_pieces(bytes, rgba->pitch / 4, f * info.width, 0, info.width, h));
    }
    // The sprite keeps its own texture too, for the draws that scale it. A
    // strip taller than a quarter of the atlas's sprite area would crowd out
    // the rest.
    if (atlas_ready() && rgba->h <= sprite_area_.height() / 4) {
      s.atlas = place_in_atlas(sprite_area_, rgba);
    }
    SDL_FreeSurface(rgba);
  }
  s.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  SDL_FreeSurface(surface);
  if (!s.texture) {
    std::fprintf(stderr, "rockbore: sprite %s not loaded: %s\n", file.c_str(), SDL_GetError());
    return s;
  }
  SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(s.texture.get(), SDL_ScaleModeNearest);
  return s;
}

void Renderer::draw_sprite(const SpriteCmd& c, double left, double top, double sx, double sy,
                           const Rect& screen) {
  if (c.sprite < 0 || static_cast<std::size_t>(c.sprite) >= catalog_.sprites.size()) return;
  if (c.xscale == 0 || c.yscale == 0) return;
  Sprite& s = sprite(c.sprite);
  if (!s.texture || s.frames <= 0 || s.pieces.size() < static_cast<std::size_t>(s.frames)) return;
  const SpriteInfo& info = catalog_.sprites[static_cast<std::size_t>(c.sprite)];
  // The whole frame in output pixels. What lies wholly outside the screen
  // draws nothing, nor does any piece of it (their edges lie within the
  // frame's): most of the world's commands, which cover more than the view.
  const Span xs = to_output(c.x, c.x + info.width * c.xscale, screen.x, left, sx);
  const Span ys = to_output(c.y, c.y + s.height * c.yscale, screen.y, top, sy);
  if (xs.start >= screen.x + screen.w || xs.start + xs.size <= screen.x ||
      ys.start >= screen.y + screen.h || ys.start + ys.size <= screen.y)
    return;
  const double shown = c.sprite == fade_.sprite ? c.alpha * fade_.alpha : c.alpha;
  if (shown <= 0) return;
  const int frame = ((c.frame % s.frames) + s.frames) % s.frames;
  const std::uint8_t alpha = to_byte(shown);
  if (s.atlas && xs.size == info.width && ys.size == s.height) {
    // Drawn whole (see sprite()). A frame drawn pixel for pixel joins the run
    // of atlas sprites around it: every output pixel is one texel's, whatever
    // texture it comes from. A scaled one is drawn from its own texture,
    // where the GPU picks the same texels as it always did.
    queue_quad({s.atlas->x + frame * info.width, s.atlas->y, info.width, s.height},
               {xs.start, ys.start, xs.size, ys.size}, c.xscale < 0, c.yscale < 0,
               Rgba{red_of(c.tint), green_of(c.tint), blue_of(c.tint), alpha});
    return;
  }
  const auto flip = static_cast<SDL_RendererFlip>((c.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (c.yscale < 0 ? SDL_FLIP_VERTICAL : 0));
  flush_quads();
  SDL_SetTextureColorMod(s.texture.get(), red_of(c.tint), green_of(c.tint), blue_of(c.tint));
  SDL_SetTextureAlphaMod(s.texture.get(), alpha);
  for (const Piece& p : s.pieces[static_cast<std::size_t>(frame)]) {
    // The position is the sprite's top-left corner; a negative scale mirrors
    // the sprite about that point. Each edge is placed as the whole sprite's
    // would be, so the pieces meet without seams.
    const Span xs =
        to_output(c.x + p.x * c.xscale, c.x + (p.x + p.w) * c.xscale, screen.x, left, sx);
    const Span ys =
        to_output(c.y + p.y * c.yscale, c.y + (p.y + p.h) * c.yscale, screen.y, top, sy);
    if (xs.size <= 0 || ys.size <= 0) continue;
    const SDL_Rect dst{xs.start, ys.start, xs.size, ys.size};
    if (p.fill == PieceFill::flat) {
      // Tinted and faded as a texture's pixels are.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, p.color.r * red_of(c.tint) / 255,
                             p.color.g * green_of(c.tint) / 255, p.color.b * blue_of(c.tint) / 255,
                             p.color.a * alpha / 255);
      SDL_RenderFillRect(renderer_, &dst);
      continue;
    }
    const SDL_Rect src{frame * info.width + p.x, p.y, p.w, p.h};
    const bool copy = p.fill == PieceFill::opaque && alpha == 255;
    SDL_SetTextureBlendMode(s.texture.get(), copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyEx(renderer_, s.texture.get(), &src, &dst, 0, nullptr, flip);
  }
}

_TTF_Font* Renderer::font(int index, int pixels) {
  if (index < 0 || static_cast<std::size_t>(index) >= catalog_.fonts.size()) return nullptr;
  if (font_missing_[static_cast<std::size_t>(index)]) return nullptr;
  const FontKey key{index, pixels};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const FontInfo& info = catalog_.fonts[static_cast<std::size_t>(index)];
  const std::filesystem::path own_folder = assets_ / "fonts";
  const std::string own = utf8(own_folder / info.file);
  const std::string system = utf8(std::filesystem::path(kSystemFontFolder) / info.file);
  TTF_Font* f = TTF_OpenFont(own.c_str(), pixels);
  if (f == nullptr) f = TTF_OpenFont(system.c_str(), pixels);
  if (f == nullptr) {
    std::fprintf(stderr, "rockbore: font %.*s (%s) not found in %s or %s\n",
                 static_cast<int>(info.name.size()), info.name.data(),
                 std::string(info.file).c_str(), utf8(own_folder).c_str(), kSystemFontFolder);
    font_missing_[static_cast<std::size_t>(index)] = true;
    return nullptr;
  }
  fonts_.emplace(key, FontPtr(f));
  return f;
}

const Renderer::TextEntry* Renderer::text(const TextKey& key) {
  if (auto it = text_index_.find(key); it != text_index_.end()) {
    text_lru_.splice(text_lru_.begin(), text_lru_, it->second);
    return &*it->second;
  }
  TTF_Font* f = font(key.font, key.pixels);
  if (f == nullptr) return nullptr;
  const SDL_Color color{red_of(key.color), green_of(key.color), blue_of(key.color), 255};
  SDL_Surface* surface = nullptr;
  if (key.text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(f, key.align == Align::left     ? TTF_WRAPPED_ALIGN_LEFT
                               : key.align == Align::center ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
    surface = TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), color, 0);
  } else {
    surface = TTF_RenderUTF8_Blended(f, key.text.c_str(), color);
  }
  if (surface == nullptr) return nullptr;
  TextEntry entry{.key = key, .atlas = {}, .texture = {}, .w = surface->w, .h = surface->h};
  if (!place_text(entry, surface)) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(surface);
  if (!entry.atlas && !entry.texture) return nullptr;
  ++texts_rendered_;
  text_lru_.push_front(std::move(entry));
  text_index_.emplace(key, text_lru_.begin());
  while (text_lru_.size() > kTextCacheSize) {
    text_index_.erase(text_lru_.back().key);
    text_lru_.pop_back();
  }
  return &text_lru_.front();
}

void Renderer::draw_text(const TextCmd& c, double left, double top, double sx, double sy,
                         const Rect& screen) {
  if (c.text.empty() || c.font < 0 || static_cast<std::size_t>(c.font) >= catalog_.fonts.size())
    return;
  const FontInfo& info = catalog_.fonts[static_cast<std::size_t>(c.font)];
  const int pixels = std::max(1, static_cast<int>(std::lround(info.size * sy)));
  const TextEntry* t = text({c.font, pixels, c.color, c.align, c.text});
  if (t == nullptr) return;
  double x = screen.x + (c.x - left) * sx;
  if (c.align == Align::center) x -= t->w / 2.0;
  if (c.align == Align::right) x -= t->w;
  const double y = screen.y + (c.y - top) * sy;
  const SDL_Rect dst{round_half_away(x), round_half_away(y), t->w, t->h};
  if (t->atlas) {
    queue_quad({t->atlas->x, t->atlas->y, t->w, t->h}, dst, false, false, kOpaqueWhite);
    return;
  }
  flush_quads();
  SDL_RenderCopy(renderer_, t->texture.get(), nullptr, &dst);
}

void Renderer::draw_rect(const RectCmd& c, double left, double top, double sx, double sy,
                         const Rect& screen) {
  const Span xs = to_output(c.x1, c.x2, screen.x, left, sx);
  const Span ys = to_output(c.y1, c.y2, screen.y, top, sy);
  if (xs.size <= 0 || ys.size <= 0 || c.alpha <= 0) return;
  const Rgba color{red_of(c.color), green_of(c.color), blue_of(c.color), to_byte(c.alpha)};
  const bool blend = c.alpha < 1;
  if (!c.outline) {
    fill({xs.start, ys.start, xs.size, ys.size}, color, blend);
    return;
  }
  // A border one pass pixel wide, inside the rectangle.
  const int tx = std::clamp(round_half_away(sx), 1, xs.size);
  const int ty = std::clamp(round_half_away(sy), 1, ys.size);
  const std::array<SDL_Rect, 4> edges{{
      {xs.start, ys.start, xs.size, ty},
      {xs.start, ys.start + ys.size - ty, xs.size, ty},
      {xs.start, ys.start + ty, tx, ys.size - 2 * ty},
      {xs.start + xs.size - tx, ys.start + ty, tx, ys.size - 2 * ty},
  }};
  for (const SDL_Rect& e : edges) {
    if (e.w > 0 && e.h > 0) fill(e, color, blend);
  }
}

}  // namespace engine::sdl
