// What the engine knows of the game's art: sprite sizes and frame counts, fonts
// and sounds, by name. The game hands its constexpr tables to the world; the
// SDL backend loads the files these entries name from the assets folder.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

// A sprite is a PNG strip `sprites/<name>.png` of `frames` frames side by side,
// each `width` × `height` pixels.
struct SpriteInfo {
  std::string_view name;
  int frames = 1;
  int width = 50;
  int height = 50;
  // Soft art (a cloud) has no fine detail to lose: drawn smaller than its size
  // it may still go into the world picture at the view's own resolution.
  bool soft = false;
};

// A font is a TrueType file at a pixel size. `file` is looked for in the assets'
// fonts folder first, then in the system's font folders.
struct FontInfo {
  std::string_view name;
  std::string_view file;
  int size = 12;
};

// A sound is `sounds/<name>.ogg` (OGG Vorbis: a fraction of a WAV's size, which
// matters for the web page's download); `music` marks the one streamed as music
// instead of decoded whole when loaded.
struct SoundInfo {
  std::string_view name;
  bool music = false;
  double seconds = 0;  // length, for backends that cannot play (headless)

  [[nodiscard]] std::string file_name() const {
    return std::string(name) + ".ogg";
  }
};

struct Catalog {
  std::span<const SpriteInfo> sprites;
  std::span<const FontInfo> fonts;
  std::span<const SoundInfo> sounds;

  // Index of the named entry, or -1.
  [[nodiscard]] int sprite(std::string_view name) const;
  [[nodiscard]] int font(std::string_view name) const;
  [[nodiscard]] int sound(std::string_view name) const;
};

}  // namespace engine
