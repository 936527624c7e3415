// The fonts under assets/fonts are cut down to the characters the game draws
// (tools/subset-fonts). Every character written inside a string literal in the
// program's code must have a glyph in every font of the catalog, and so must
// all of printable ASCII, so that a new text in plain English never shows a box.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/catalog.h"
#include "engine/paths.h"

namespace {

namespace fs = std::filesystem;

// Decodes one UTF-8 sequence at text[i], moving i past it (0xFFFD when malformed).
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto b = static_cast<unsigned char>(text[i++]);
  int more = 0;
  char32_t c = b;
  if (b >= 0xF0) {
    more = 3;
    c = b & 0x07u;
  } else if (b >= 0xE0) {
    more = 2;
    c = b & 0x0Fu;
  } else if (b >= 0xC0) {
    more = 1;
    c = b & 0x1Fu;
  } else if (b >= 0x80) {
    return 0xFFFD;
  }
  for (; more > 0; --more) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
  }
  return c;
}

// The characters beyond ASCII written inside the string and character literals
// of a C++ source text, comments left out: raw UTF-8 and \u / \U escapes.
// (\x escapes are bytes, such as a byte order mark written to a file, not text.)
std::set<char32_t> literal_characters(std::string_view src) {
  std::set<char32_t> found;
  std::size_t i = 0;
  while (i < src.size()) {
    if (src.compare(i, 2, "//") == 0) {
      i = src.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      i += 2;
    } else if (src.compare(i, 2, "R\"") == 0) {
      const std::size_t open = src.find('(', i);
      if (open == std::string_view::npos) break;
      const std::string close = ")" + std::string(src.substr(i + 2, open - i - 2)) + "\"";
      const std::size_t end = src.find(close, open);
      const std::string_view body = src.substr(open + 1, end - open - 1);
      for (std::size_t j = 0; j < body.size();) {
        const char32_t c = next_code_point(body, j);
        if (c >= 0x80) found.insert(c);
      }
      if (end == std::string_view::npos) break;
      i = end + close.size();
    } else if (src[i] == '"' || src[i] == '\'') {
      const char quote = src[i++];
      while (i < src.size() && src[i] != quote && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < src.size()) {
          const char kind = src[i + 1];
          const int digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
          if (digits > 0) {
            found.insert(static_cast<char32_t>(
                std::stoul(std::string(src.substr(i + 2, digits)), nullptr, 16)));
            i += 2 + digits;
          } else {
            i += 2;
          }
          continue;
        }
        const char32_t c = next_code_point(src, i);
        if (c >= 0x80) found.insert(c);
      }
      ++i;
    } else {
      ++i;
    }
  }
  return found;
}

TEST(FontCoverageTest, FindsTheCharactersOfLiteralsAndNotOfComments) {
  const std::vector<std::pair<std::string_view, std::set<char32_t>>> cases = {
      {R"src(int x = 1;  // 3 × 4 in a comment)src", {}},
      {R"src(/* ± */ auto s = "plain";)src", {}},
      {R"src(auto s = "3 × 4";)src", {U'×'}},
      {R"src(auto s = "a\u2026b\U0001F600";)src", {U'…', U'\U0001F600'}},
      {R"src(auto s = "\xEF\xBB\xBF"; char c = '\'';)src", {}},
      {R"src(auto s = "quote \" then é";)src", {U'é'}},
      {"auto s = R\"x(raw — text)x\"; // ÷", {U'—'}},
      {R"src(auto c = U'−';)src", {U'−'}},
  };
  for (const auto& [src, want] : cases) EXPECT_EQ(literal_characters(src), want) << src;
}

// Everything the game's own code may draw: the source files of every folder
// of the tree but the tests, tools, benchmarks and build folders.
std::set<char32_t> characters_in_the_code(const fs::path& root, std::vector<fs::path>& files) {
  const std::set<std::string> not_the_game = {"tests", "tools", "bench", "scripts", "packaging",
                                              "cmake", "web", "out"};
  std::set<char32_t> all;
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") ||
        not_the_game.contains(name))
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const fs::path& p = entry.path();
      if (p.extension() != ".cpp" && p.extension() != ".h") continue;
      std::ifstream in(p, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      files.push_back(p);
      all.merge(literal_characters(text.str()));
    }
  }
  return all;
}

TEST(FontCoverageTest, EveryFontHasAGlyphForEveryCharacterTheGameWrites) {
  const fs::path assets = ROCKBORE_SOURCE_ASSETS;
  std::vector<fs::path> files;
  std::set<char32_t> wanted = characters_in_the_code(assets.parent_path(), files);
  ASSERT_GT(files.size(), 50u) << "the game's sources were not found beside " << assets;
  for (char32_t c = 0x20; c < 0x7F; ++c) wanted.insert(c);

  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  std::set<std::string> files_seen;
  for (const engine::FontInfo& font : assets::kFonts) {
    if (!files_seen.insert(std::string(font.file)).second) continue;
    const fs::path path = assets / "fonts" / font.file;
    TTF_Font* f = TTF_OpenFont(engine::utf8(path).c_str(), font.size);
    ASSERT_NE(f, nullptr) << path << ": " << TTF_GetError();
    for (const char32_t c : wanted) {
      EXPECT_NE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)), 0)
          << font.file << " has no glyph for U+" << std::hex << static_cast<std::uint32_t>(c)
          << ": add it in tools/subset-fonts and run it";
    }
    TTF_CloseFont(f);
  }
  TTF_Quit();
}

}  // namespace
