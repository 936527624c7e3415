// Draws a world's draw list with SDL_Renderer into the screen rectangle of
// the window (see letterbox.h). The world pass is drawn in view pixels, at
// (x - view.left, y - view.top); the overlay pass in overlay pixels; both
// are scaled here to output pixels, so text is rendered at its on-screen size
// and stays crisp on high-DPI displays, while sprites keep nearest scaling.
//
// Filling pixels is nearly all that a frame costs where no GPU helps, so:
// - the world pass up to its first text is drawn at the view's own size into
//   a target over the scene's colour and scaled up once, with nearest
//   scaling. At whole-number scales that gives the same pixels as drawing
//   each sprite scaled (for sprites at unit scale on whole pixels); at other
//   scales the world is scaled as one picture, which keeps the pixel art
//   sharp and every view pixel the same size across the screen. The rest of
//   the pass (texts and what must cover them: the HUD, panels, a building
//   over its prompt) is drawn at the output's resolution in its order;
// - only the pieces of a sprite that hold pixels are drawn, and its opaque
//   pieces without blending (see pieces.h); where a GPU fills the pixels
//   (an accelerated renderer, WebGL in a browser) the calls cost more than
//   the pixels, and each sprite is drawn whole, blended. There one atlas
//   texture holds the sprites that fit, the texts that fit and a white block
//   that rectangles are drawn with, and a run of them between other textures
//   goes to the GPU as one call;
// - the screen is filled once: by that picture, or by the scene's colour, and
//   only the bars beside it are cleared to black (a GPU, where a call costs
//   more than the pixels, clears the whole output first).
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/catalog.h"
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/sdl/pieces.h"
#include "engine/sdl/shelves.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;

namespace engine::sdl {

struct TextureDeleter {
  void operator()(SDL_Texture* t) const;
};
struct FontDeleter {
  void operator()(_TTF_Font* f) const;
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using FontPtr = std::unique_ptr<_TTF_Font, FontDeleter>;

// Where the renderer looks for font files that the assets folder lacks.
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

class Renderer {
 public:
  // How many rendered texts are kept; a steady HUD is far below this.
  static constexpr std::size_t kTextCacheSize = 256;

  // `assets` holds sprites/<name>.png and fonts/<file>. SDL_image and SDL_ttf
  // must be initialised. The SDL renderer is borrowed and must outlive this.
  Renderer(SDL_Renderer* renderer, Catalog catalog, std::filesystem::path assets);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws both passes inside `screen` (output pixels) and clears the rest of
  // the output to black. Does not present.
  void draw(const DrawList& list, const Rect& view, Vec2 overlay, const Rect& screen);

  // Draws every copy of one sprite at this share of its own alpha (1: as the
  // list says); the backend fades a sprite the list knows nothing about.
  void set_sprite_fade(int sprite, double alpha) { fade_ = {sprite, alpha}; }

  // How many texts were rendered afresh (cache misses) since this was made.
  [[nodiscard]] std::uint64_t texts_rendered() const { return texts_rendered_; }
  [[nodiscard]] std::size_t texts_cached() const { return text_lru_.size(); }

 private:
  struct Sprite {
    bool tried = false;
    TexturePtr texture;
    std::optional<Spot> atlas;               // where its strip is in the atlas, if it is
    int frames = 0;                          // frames the loaded strip really holds
    int height = 0;                          // rows of a frame that it holds
    std::vector<std::vector<Piece>> pieces;  // for each frame
  };
  struct TextKey {
    int font;
    int pixels;
    Color color;
    Align align;
    std::string text;
    friend bool operator==(const TextKey&, const TextKey&) = default;
  };
  struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
  };
  // A rendered text: in the atlas, or in a texture of its own where it does
  // not fit there.
  struct TextEntry {
    TextKey key;
    std::optional<Spot> atlas;
    TexturePtr texture;
    int w = 0;
    int h = 0;
  };
  struct FontKey {
    int font;
    int pixels;
    friend bool operator==(const FontKey&, const FontKey&) = default;
  };
  struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const;
  };

  void draw_pass(std::span<const DrawCmd> cmds, double left, double top, double sx, double sy,
                 const Rect& screen);
  // How many of the world's first commands make one picture at the view's
  // own resolution: all up to the first text or the first sprite drawn
  // smaller than its art, which would lose detail there.
  [[nodiscard]] std::size_t picture_length(std::span<const DrawCmd> cmds, const Rect& view) const;
  // Draws `cmds` over the scene's colour into the view-sized target; nullptr
  // when the renderer cannot draw into a texture.
  SDL_Texture* world_picture(const Rect& view, Color background, std::span<const DrawCmd> cmds);
  // Fills the output outside `screen` with the draw colour.
  void clear_bars(const Rect& screen);
  void draw_sprite(const SpriteCmd& c, double left, double top, double sx, double sy,
                   const Rect& screen);
  void draw_text(const TextCmd& c, double left, double top, double sx, double sy,
                 const Rect& screen);
  void draw_rect(const RectCmd& c, double left, double top, double sx, double sy,
                 const Rect& screen);
  // Fills output pixels with a colour, blended when `blend`: on a GPU as a
  // quad of the atlas's white block, in the run.
  void fill(const SDL_Rect& r, Rgba color, bool blend);
  Sprite& sprite(int index);
  // Makes the atlas on a GPU renderer, once; false if there is none.
  bool atlas_ready();
  // Copies an RGBA32 picture into the atlas where `area` has room for it.
  std::optional<Spot> place_in_atlas(Shelves& area, SDL_Surface* rgba);
  // Puts a rendered text in the atlas's text band if it fits there; when the
  // band is full, the texts in it are dropped from the cache to make room.
  bool place_text(TextEntry& entry, SDL_Surface* surface);
  // Adds a picture from the atlas to the run drawn as one call, with the
  // corners and texture coordinates SDL gives a copy of `src` to `dst`, so
  // that the pixels are those that a call of its own would give.
  void queue_quad(const SDL_Rect& src, const SDL_Rect& dst, bool flip_x, bool flip_y, Rgba color);
  // Adds the quad from (x0, y0) to (x1, y1) with texture coordinates from
  // (u0, v0) to (u1, v1), its corners in the order SDL gives its own copies.
  void add_quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                Rgba color);
  // Draws the queued run, if any.
  void flush_quads();
  _TTF_Font* font(int index, int pixels);
  const TextEntry* text(const TextKey& key);

  SDL_Renderer* renderer_;
  Catalog catalog_;
  std::filesystem::path assets_;
  std::vector<Sprite> sprites_;
  std::unordered_map<FontKey, FontPtr, FontKeyHash> fonts_;
  std::vector<bool> font_missing_;
  // Most recently used first; the map points into the list.
  std::list<TextEntry> text_lru_;
  std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> text_index_;
  std::uint64_t texts_rendered_ = 0;
  // Fonts and texts are rendered at the screen's scale; a new scale drops them.
  double text_scale_ = 0;
  // A GPU renderer, where each call costs and the pixels hardly do: sprites
  // are drawn whole, not cut into pieces, and from the atlas where they can be.
  bool gpu_ = false;
  // The world picture, the size of the view.
  TexturePtr picture_;
  int picture_w_ = 0;
  int picture_h_ = 0;
  // The atlas: sprite strips on shelves in its upper three quarters as they
  // are first drawn, texts in the lowest quarter, and the white block in the
  // top-right corner beside the shelves.
  TexturePtr atlas_;
  bool atlas_tried_ = false;
  int atlas_w_ = 0;
  int atlas_h_ = 0;
  Shelves sprite_area_;
  Shelves text_area_;
  // The run of atlas quads not yet drawn, four corners each; kept between
  // frames, so that a frame allocates nothing.
  struct Corner {
    float x, y;
    Rgba color;  // laid out as SDL_Color
    float u, v;
  };
  std::vector<Corner> quad_corners_;
  // The two triangles of each quad, for as many quads as a run ever held.
  std::vector<int> quad_indices_;
  struct Fade {
    int sprite = -1;
    double alpha = 1;
  } fade_;
};

}  // namespace engine::sdl
