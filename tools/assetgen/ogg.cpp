/*
 * Converts between interleaved samples and OGG Vorbis bytes held wholly in memory. Encoding passes
 * PCM blocks through analysis and bit-rate management into packets, which the ogg stream gathers
 * into pages that are appended to the result. Decoding gives vorbisfile a read callback over a
 * byte span and collects 16-bit PCM until the stream ends. On failure both directions return an
 * empty result instead of throwing.
 */
#include "tools/assetgen/ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace assetgen {
namespace {

constexpr int kSerial = 0x726f636b;
constexpr long kBlock = 4096;  // frames handed to the encoder at a time

// Page pointers refer to the stream's own buffers and last only until its next call, so the bytes
// are copied at once.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> encode_ogg(std::span<const float> samples, int channels, int sample_rate,
                                     float quality) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, sample_rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "rockbore assetgen");
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerial);

  ogg_packet header;
  ogg_packet comments;
  ogg_packet codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  // The headers stand on pages of their own, before the first audio.
  while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

  // A trailing incomplete frame is dropped: 7 stereo samples make 3 frames.
  const long frames = static_cast<long>(samples.size()) / channels;
  long done = 0;
  bool end = false;
  while (!end) {
    // 10000 frames go in as 4096, 4096 and 1808; the next pass gets 0 and closes the stream. Empty
    // input closes it on the first pass.
    const long n = std::min(kBlock, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          const float v = samples[static_cast<std::size_t>((done + i) * channels + c)];
          buffer[c][i] = std::clamp(v, -1.0f, 1.0f);
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        // pageout releases a page only when enough data has gathered or the stream ends, which
        // keeps page overhead low.
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append(out, page);
          if (ogg_page_eos(&page) != 0) end = true;
        }
      }
    }
    // After the closing write nothing more can come, so whatever is left is flushed and the loop
    // is sure to end.
    if (n <= 0 && !end) {
      while (ogg_stream_flush(&stream, &page) != 0) append(out, page);
      end = true;
    }
  }

  // Teardown runs in reverse order of setup, because the block refers to the dsp state and that to
  // info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

namespace {

// Read position over borrowed bytes; `at` never passes bytes.size(), so the subtraction in read_cb
// cannot wrap.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Follows fread: returns whole items read, and 0 at the end of the data.
std::size_t read_cb(void* dst, std::size_t size, std::size_t count, void* source) {
  auto* r = static_cast<Reader*>(source);
  const std::size_t n = std::min(size * count, r->bytes.size() - r->at);
  std::memcpy(dst, r->bytes.data() + r->at, n);
  r->at += n;
  return size == 0 ? 0 : n / size;
}

}  // namespace

DecodedSound decode_ogg(std::span<const std::uint8_t> bytes) {
  DecodedSound d;
  Reader reader{bytes};
  OggVorbis_File file;
  // Without a seek callback vorbisfile treats the source as a plain forward stream; without a
  // close callback the bytes stay the caller's.
  const ov_callbacks callbacks{read_cb, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return d;
  const vorbis_info* info = ov_info(&file, -1);
  d.channels = info->channels;
  d.rate = static_cast<int>(info->rate);
  char buffer[8192];
  int section = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples, copied below straight into int16_t. n counts
    // bytes, so 4096 bytes add 2048 values.
    const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n <= 0) {
      if (n < 0) {  // a broken stream decodes to nothing
        d.samples.clear();
        d.channels = 0;
      }
      break;
    }
    const std::size_t old = d.samples.size();
    d.samples.resize(old + static_cast<std::size_t>(n) / 2);
    std::memcpy(d.samples.data() + old, buffer, static_cast<std::size_t>(n));
  }
  ov_clear(&file);
  return d;
}

}  // namespace assetgen
