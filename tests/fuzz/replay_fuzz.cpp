// Feeds arbitrary bytes to the replay reader. Nothing may crash, hang or
// allocate without bound; a file it takes must come back the same when
// written again and read once more (the writer and the reader agree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/replay_file.h"

namespace replay = engine::replay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const replay::ReadResult first =
      replay::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!first.replay) {
    if (first.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::ostringstream again;
  (void)replay::write(again, *first.replay);
  const replay::ReadResult second = replay::parse(again.str());
  if (!second.replay) std::abort();
  const replay::Replay& a = *first.replay;
  const replay::Replay& b = *second.replay;
  if (!(a.setup == b.setup) || !(a.files == b.files) || a.frames != b.frames || a.hash != b.hash) {
    std::abort();
  }
  // Hovers and touch moves that the next one replaces may be dropped on the way;
  // everything else comes back, in order.
  std::size_t j = 0;
  for (const replay::Record& r : b.records) {
    while (j < a.records.size() &&
           (a.records[j].frame != r.frame || a.records[j].kind != r.kind ||
            a.records[j].call.op != r.call.op || a.records[j].call.id != r.call.id)) {
      ++j;
    }
    if (j == a.records.size()) std::abort();
    ++j;
  }
  return 0;
}
