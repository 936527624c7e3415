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

namespace engine::sdl {

void TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
void FontDeleter::operator()(_TTF_Font* f) const { TTF_CloseFont(f); }

namespace {

std::uint8_t to_byte(double unit) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

// Maps a span of pass coordinates to whole output pixels. Both edges are
// rounded on their own, so neighbouring blocks share an edge: no seams and no
// overlaps between the cells of the terrain at any scale.
struct Span {
  int start;
  int size;
};
Span to_output(double from, double to, double origin, double offset, double scale) {
  const double a = origin + (std::min(from, to) - offset) * scale;
  const double b = origin + (std::max(from, to) - offset) * scale;
  const auto start = static_cast<int>(std::lround(a));
  return {start, static_cast<int>(std::lround(b)) - start};
}

std::size_t mix(std::size_t seed, std::size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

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
  // Where a GPU fills the pixels, each draw call is what costs: a sprite is
  // drawn whole, blended, in one call instead of piece by piece.
  SDL_RendererInfo info{};
  whole_sprites_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

Renderer::~Renderer() = default;

void Renderer::draw(const DrawList& list, const Rect& view, Vec2 overlay, const Rect& screen) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (screen.empty()) {
    SDL_RenderClear(renderer_);
    return;
  }
  clear_bars(screen);

  const PassScale world = pass_scale(screen, {view.w, view.h});
  if (world.sy != text_scale_) {
    text_lru_.clear();
    text_index_.clear();
    fonts_.clear();
    text_scale_ = world.sy;
  }
  // Nothing is drawn in the bars beside the screen.
  const SDL_Rect clip{static_cast<int>(screen.x), static_cast<int>(screen.y),
                      static_cast<int>(screen.w), static_cast<int>(screen.h)};
  std::span<const DrawCmd> rest = list.world;
  SDL_Texture* picture = nullptr;
  const std::size_t n = world.sx > 1 || world.sy > 1 ? picture_length(list.world, view) : 0;
  if (n > 0) picture = world_picture(view, list.background, rest.first(n));
  SDL_RenderSetClipRect(renderer_, &clip);
  if (picture != nullptr) {
    rest = rest.subspan(n);
    SDL_RenderCopy(renderer_, picture, nullptr, &clip);
  } else {
    SDL_SetRenderDrawColor(renderer_, red_of(list.background), green_of(list.background),
                           blue_of(list.background), 255);
    SDL_RenderFillRect(renderer_, &clip);
  }
  draw_pass(rest, view.x, view.y, world.sx, world.sy, screen);
  const PassScale over = pass_scale(screen, overlay);
  draw_pass(list.overlay, 0, 0, over.sx, over.sy, screen);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

std::size_t Renderer::picture_length(std::span<const DrawCmd> cmds, const Rect& view) const {
  // The picture ends at the first text, or at the first sprite drawn smaller
  // than its art that would show (its detail would be lost at the view's
  // resolution), unless that art is soft. A sprite wholly outside the view
  // draws nothing either way, so it never ends the picture.
  const auto sharp = std::find_if(cmds.begin(), cmds.end(), [&](const DrawCmd& cmd) {
    if (std::holds_alternative<TextCmd>(cmd)) return true;
    const auto* s = std::get_if<SpriteCmd>(&cmd);
    if (s == nullptr || (std::abs(s->xscale) >= 1 && std::abs(s->yscale) >= 1)) return false;
    if (s->sprite < 0 || static_cast<std::size_t>(s->sprite) >= catalog_.sprites.size()) {
      return false;  // draws nothing
    }
    const SpriteInfo& info = catalog_.sprites[static_cast<std::size_t>(s->sprite)];
    if (info.soft) return false;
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
    picture_.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    picture_w_ = w;
    picture_h_ = h;
    if (!picture_) return nullptr;
    SDL_SetTextureBlendMode(picture_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
  }
  if (SDL_SetRenderTarget(renderer_, picture_.get()) != 0) return nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, red_of(background), green_of(background), blue_of(background),
                         255);
  SDL_RenderClear(renderer_);
  draw_pass(cmds, view.x, view.y, 1, 1, Rect{0, 0, double(w), double(h)});
  SDL_SetRenderTarget(renderer_, nullptr);
  return picture_.get();
}

void Renderer::clear_bars(const Rect& screen) {
  int ow = 0;
  int oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const int x0 = static_cast<int>(screen.x);
  const int y0 = static_cast<int>(screen.y);
  const int x1 = static_cast<int>(screen.x + screen.w);
  const int y1 = static_cast<int>(screen.y + screen.h);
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
      flush_quads();
      draw_text(*t, left, top, sx, sy, screen);
    } else if (const auto* r = std::get_if<RectCmd>(&cmd)) {
      flush_quads();
      draw_rect(*r, left, top, sx, sy, screen);
    }
  }
  flush_quads();
}

bool Renderer::place_in_atlas(Sprite& s, SDL_Surface* rgba) {
  // Large enough for every tile, robot, item and panel; the few larger
  // pictures (the sky, the shop's insides) keep textures of their own.
  constexpr int kSide = 2048;
  constexpr int kGap = 1;  // a clear column and row between strips
  if (!atlas_tried_) {
    atlas_tried_ = true;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    atlas_w_ = info.max_texture_width > 0 ? std::min(kSide, info.max_texture_width) : kSide;
    atlas_h_ =
        info.max_texture_height > 0 ? std::min(kSide / 2, info.max_texture_height) : kSide / 2;
    atlas_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                   atlas_w_, atlas_h_));
    if (!atlas_) return false;
    SDL_SetTextureBlendMode(atlas_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas_.get(), SDL_ScaleModeNearest);
    // Clear, so that the gaps hold nothing.
    const std::vector<std::uint32_t> clear(static_cast<std::size_t>(atlas_w_) * atlas_h_, 0);
    SDL_UpdateTexture(atlas_.get(), nullptr, clear.data(), atlas_w_ * 4);
  }
  if (!atlas_) return false;
  const int w = rgba->w;
  const int h = rgba->h;
  if (w + kGap > atlas_w_ || h > atlas_h_ / 4) return false;
  // The lowest shelf no more than a third taller than the strip that has
  // room, or a new shelf below the others.
  Shelf* shelf = nullptr;
  for (Shelf& sh : shelves_) {
    if (sh.h >= h && sh.h * 3 <= h * 4 && sh.x + w + kGap <= atlas_w_) {
      shelf = &sh;
      break;
    }
  }
  if (shelf == nullptr) {
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h + kGap;
    if (top + h > atlas_h_) return false;
    shelves_.push_back(Shelf{top, h, 0});
    shelf = &shelves_.back();
  }
  const SDL_Rect at{shelf->x, shelf->y, w, h};
  if (SDL_UpdateTexture(atlas_.get(), &at, rgba->pixels, rgba->pitch) != 0) return false;
  shelf->x += w + kGap;
  s.in_atlas = true;
  s.atlas_x = at.x;
  s.atlas_y = at.y;
  return true;
}

void Renderer::queue_quad(const SDL_Rect& src, const SDL_Rect& dst, bool flip_x, bool flip_y,
                          Rgba color) {
  // The corners and texture coordinates SDL gives a copy of `src` to `dst`,
  // so that the pixels are those that one call a sprite would give.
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
  const int first = static_cast<int>(quad_color_.size());
  quad_xy_.insert(quad_xy_.end(), {minx, miny, maxx, miny, maxx, maxy, minx, maxy});
  quad_uv_.insert(quad_uv_.end(), {minu, minv, maxu, minv, maxu, maxv, minu, maxv});
  quad_color_.insert(quad_color_.end(), 4, color);
  quad_index_.insert(quad_index_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void Renderer::flush_quads() {
  if (quad_index_.empty()) return;
  static_assert(sizeof(Rgba) == sizeof(SDL_Color) && offsetof(Rgba, a) == offsetof(SDL_Color, a));
  SDL_RenderGeometryRaw(renderer_, atlas_.get(), quad_xy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(quad_color_.data()), sizeof(SDL_Color),
                        quad_uv_.data(), 2 * sizeof(float), static_cast<int>(quad_color_.size()),
                        quad_index_.data(), static_cast<int>(quad_index_.size()), sizeof(int));
  quad_xy_.clear();
  quad_uv_.clear();
  quad_color_.clear();
  quad_index_.clear();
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
    for (int f = 0; f < s.frames; ++f) {
      s.pieces.push_back(
          whole_sprites_
              ? std::vector<Piece>{Piece{0, 0, info.width, h, PieceFill::blended, {}}}
              : cheapest_pieces(bytes, rgba->pitch / 4, f * info.width, 0, info.width, h));
    }
    // The sprite keeps its own texture too, for the draws that scale it.
    if (whole_sprites_) place_in_atlas(s, rgba);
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
  const double shown = c.sprite == fade_.sprite ? c.alpha * fade_.alpha : c.alpha;
  if (c.xscale == 0 || c.yscale == 0 || shown <= 0) return;
  Sprite& s = sprite(c.sprite);
  if (!s.texture || s.frames <= 0 || s.pieces.size() < static_cast<std::size_t>(s.frames)) return;
  const SpriteInfo& info = catalog_.sprites[static_cast<std::size_t>(c.sprite)];
  const int frame = ((c.frame % s.frames) + s.frames) % s.frames;
  const auto flip = static_cast<SDL_RendererFlip>((c.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (c.yscale < 0 ? SDL_FLIP_VERTICAL : 0));
  const std::uint8_t alpha = to_byte(shown);
  if (s.in_atlas) {
    // Drawn whole (see sprite()). A frame drawn pixel for pixel joins the run
    // of atlas sprites around it: every output pixel is one texel's, whatever
    // texture it comes from. A scaled one is drawn from its own texture,
    // where the GPU picks the same texels as it always did.
    const int h = s.pieces[static_cast<std::size_t>(frame)].front().h;
    const Span xs = to_output(c.x, c.x + info.width * c.xscale, screen.x, left, sx);
    const Span ys = to_output(c.y, c.y + h * c.yscale, screen.y, top, sy);
    if (xs.size == info.width && ys.size == h) {
      // What lies wholly outside the screen would draw nothing.
      if (xs.start >= screen.x + screen.w || xs.start + xs.size <= screen.x ||
          ys.start >= screen.y + screen.h || ys.start + ys.size <= screen.y)
        return;
      queue_quad({s.atlas_x + frame * info.width, s.atlas_y, info.width, h},
                 {xs.start, ys.start, xs.size, ys.size}, c.xscale < 0, c.yscale < 0,
                 Rgba{red_of(c.tint), green_of(c.tint), blue_of(c.tint), alpha});
      return;
    }
  }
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
  TextEntry entry{.key = key,
                  .texture = TexturePtr(SDL_CreateTextureFromSurface(renderer_, surface)),
                  .w = surface->w,
                  .h = surface->h};
  SDL_FreeSurface(surface);
  if (!entry.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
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
  const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t->w,
                     t->h};
  SDL_RenderCopy(renderer_, t->texture.get(), nullptr, &dst);
}

void Renderer::draw_rect(const RectCmd& c, double left, double top, double sx, double sy,
                         const Rect& screen) {
  const Span xs = to_output(c.x1, c.x2, screen.x, left, sx);
  const Span ys = to_output(c.y1, c.y2, screen.y, top, sy);
  if (xs.size <= 0 || ys.size <= 0 || c.alpha <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, c.alpha < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, red_of(c.color), green_of(c.color), blue_of(c.color),
                         to_byte(c.alpha));
  if (!c.outline) {
    const SDL_Rect r{xs.start, ys.start, xs.size, ys.size};
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  // A border one pass pixel wide, inside the rectangle.
  const int tx = std::clamp(static_cast<int>(std::lround(sx)), 1, xs.size);
  const int ty = std::clamp(static_cast<int>(std::lround(sy)), 1, ys.size);
  const std::array<SDL_Rect, 4> edges{{
      {xs.start, ys.start, xs.size, ty},
      {xs.start, ys.start + ys.size - ty, xs.size, ty},
      {xs.start, ys.start + ty, tx, ys.size - 2 * ty},
      {xs.start + xs.size - tx, ys.start + ty, tx, ys.size - 2 * ty},
  }};
  for (const SDL_Rect& e : edges) {
    if (e.w > 0 && e.h > 0) SDL_RenderFillRect(renderer_, &e);
  }
}

}  // namespace engine::sdl
