// assetgen OUT_DIR: draws every sprite and renders every sound of the
// catalog into OUT_DIR/sprites/*.png and OUT_DIR/sounds/*.ogg, and the program's icons into OUT_DIR/icons/*.png. The output depends
// on nothing but this code, so running it again gives the same files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/catalog.h"
#include "tools/assetgen/icon.h"
#include "tools/assetgen/ogg.h"
#include "tools/assetgen/png.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/sprites.h"

namespace {

namespace fs = std::filesystem;

// False, after saying so on stderr, when the file could not be written.
bool write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  // Binary mode keeps platforms that translate line ends from altering the bytes, and truncation
  // drops whatever an earlier run left under this name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write does not clear it, so this one
  // test covers both steps.
  if (out) return true;
  std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage exits with 2, apart from the 1 used for failures during the run.
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: %s OUT_DIR\n"
                 "Writes every sprite to OUT_DIR/sprites/<name>.png and every sound to\n"
                 "OUT_DIR/sounds/<name>.ogg, as listed in assets/catalog.h.\n",
                 argc > 0 ? argv[0] : "assetgen");
    return 2;
  }
  const fs::path out_dir = argv[1];
  std::error_code ec;
  fs::create_directories(out_dir / "sprites", ec);
  fs::create_directories(out_dir / "sounds", ec);
  fs::create_directories(out_dir / "icons", ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create folders in %s: %s\n", out_dir.c_str(),
                 ec.message().c_str());
    return 1;
  }

  // Failures are counted rather than ending the run, so a single run reports them all and still
  // writes the other files.
  int failures = 0;
  for (const engine::SpriteInfo& info : assets::kSprites) {
    const std::optional<assetgen::Image> strip = assetgen::make_strip(info);
    if (!strip) {
      // The precision limits the print to size() characters, so the name needs no terminating
      // null.
      std::fprintf(stderr, "assetgen: no drawing for sprite %.*s\n",
                   static_cast<int>(info.name.size()), info.name.data());
      ++failures;
      continue;
    }
    const fs::path path = out_dir / "sprites" / (std::string(info.name) + ".png");
    const std::vector<std::uint8_t> png =
        assetgen::encode_png(strip->width(), strip->height(), strip->rgba8());
    if (!write_file(path, png)) {
      ++failures;
      continue;
    }
    std::printf("%-60s %4d x %-4d %d frame%s %7zu bytes\n", path.c_str(), strip->width(),
                strip->height(), info.frames, info.frames == 1 ? " " : "s", png.size());
  }

  for (const engine::SoundInfo& info : assets::kSounds) {
    const std::optional<assetgen::SoundMakerFn> maker = assetgen::find_sound_maker(info.name);
    if (!maker) {
      std::fprintf(stderr, "assetgen: no recipe for sound %.*s\n",
                   static_cast<int>(info.name.size()), info.name.data());
      ++failures;
      continue;
    }
    const assetgen::Sound sound = (*maker)();
    const fs::path path = out_dir / "sounds" / info.file_name();
    // The catalog's music flag picks the encoder quality: 0.1 for music, 0.4 for an effect.
    const std::vector<std::uint8_t> ogg = assetgen::encode_ogg(
        sound.samples, sound.channels, sound.rate, info.music ? assetgen::kMusicQuality : assetgen::kEffectQuality);
    if (!write_file(path, ogg)) {
      ++failures;
      continue;
    }
    // The peak is shown in decibels below full scale: 0.5 prints as -6.0. The floor of 1e-9 makes
    // silence print as -180.0, where the logarithm of zero would give minus infinity.
    std::printf("%-60s %6.3f s %s %5d Hz, peak %.1f dBFS %8zu bytes\n", path.c_str(),
                sound.seconds(), sound.channels == 2 ? "stereo" : "mono  ", sound.rate,
                20 * std::log10(std::max(assetgen::peak(sound), 1e-9f)), ogg.size());
  }
  // Captures by reference so that a failed write raises the same count as the loops above; its
  // return leaves only this icon, and the next size is still drawn.
  const auto write_icon = [&](int size, assetgen::IconShape shape) {
    const assetgen::Image icon = assetgen::make_icon(size, shape);
    const fs::path path = out_dir / "icons" / assetgen::icon_file_name(size, shape);
    // The size serves as both width and height, so the image must be exactly size by size pixels
    // for the encoder to read it correctly.
    const std::vector<std::uint8_t> png = assetgen::encode_png(size, size, icon.rgba8());
    if (!write_file(path, png)) {
      ++failures;
      return;
    }
    std::printf("%-60s %4d x %-4d %7zu bytes\n", path.c_str(), size, size, png.size());
  };
  // 192 and 512 stand in both lists; the shape is part of the file name, so the maskable icons do
  // not overwrite the rounded ones.
  for (const int size : assetgen::kIconSizes) write_icon(size, assetgen::IconShape::rounded);
  for (const int size : assetgen::kMaskableIconSizes)
    write_icon(size, assetgen::IconShape::full_bleed);
  return failures == 0 ? 0 : 1;
}
