// Whether the files written so far will outlast the program. On a desktop a
// write is flushed to the disk before it counts as done (see IniStore), so
// this is always `done` there. In a browser the save folder is a copy in
// memory that the page hands to IndexedDB; that takes a moment and may fail,
// and a save only counts once IndexedDB holds it.
#pragma once

namespace engine {

enum class Durability { done, pending, failed };

// Hands everything written so far on to lasting storage (after a save, and
// when the page is hidden or closed). Returns at once; durability() follows.
void make_durable();

// The outcome of the latest make_durable(): pending until the last request
// made is answered.
[[nodiscard]] Durability durability();

}  // namespace engine
