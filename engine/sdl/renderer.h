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
//   the pixels, and each sprite is drawn whole, blended. There the sprites
//   that fit share one atlas texture, and a run of them between texts,
//   rectangles and other textures goes to the GPU as one call;
// - the screen is filled once: by that picture, or by the scene's colour, and
//   only the bars beside it are cleared to black.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/catalog.h"
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/sdl/pieces.h"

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
    bool in_atlas = false;  // its strip is in the atlas at (atlas_x, atlas_y)
    int atlas_x = 0;
    int atlas_y = 0;
    int frames = 0;                          // frames the loaded strip really holds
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
  struct TextEntry {
    TextKey key;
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
  Sprite& sprite(int index);
  // Copies a loaded strip into the atlas if it has room; false if not.
  bool place_in_atlas(Sprite& s, SDL_Surface* rgba);
  // Adds a sprite's frame, from the atlas, to the run drawn as one call.
  void queue_quad(const SDL_Rect& src, const SDL_Rect& dst, bool flip_x, bool flip_y, Rgba color);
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
  // The world picture, the size of the view.
  TexturePtr picture_;
  bool whole_sprites_ = false;  // a GPU renderer: sprites are not cut into pieces
  int picture_w_ = 0;
  int picture_h_ = 0;
  // The atlas of whole sprites, filled on shelves as sprites are first drawn.
  struct Shelf {
    int y, h, x;  // its top, height and the first free column
  };
  TexturePtr atlas_;
  bool atlas_tried_ = false;
  int atlas_w_ = 0;
  int atlas_h_ = 0;
  std::vector<Shelf> shelves_;
  // The run of atlas quads not yet drawn; kept between frames, so that a
  // frame allocates nothing.
  std::vector<float> quad_xy_;
  std::vector<float> quad_uv_;
  std::vector<Rgba> quad_color_;  // laid out as SDL_Color
  std::vector<int> quad_index_;
  struct Fade {
    int sprite = -1;
    double alpha = 1;
  } fade_;
};

}  // namespace engine::sdl
