// A small PNG writer: 8-bit RGBA, adaptive row filters, and zlib's deflate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320, initial and final xor ~0).
[[nodiscard]] std::uint32_t crc32(std::span<const std::uint8_t> data);

// Adler-32 as zlib streams end with it.
[[nodiscard]] std::uint32_t adler32(std::span<const std::uint8_t> data);

// A zlib stream (RFC 1950) at the best compression: header, deflate data, Adler-32.
[[nodiscard]] std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> data);

// A whole PNG file from `rgba` (width × height × 4 bytes, rows top to bottom).
[[nodiscard]] std::vector<std::uint8_t> encode_png(int width, int height,
                                                   std::span<const std::uint8_t> rgba);

}  // namespace assetgen
