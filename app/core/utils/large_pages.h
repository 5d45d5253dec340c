#pragma once
// A block of tens of megabytes (a catalogue of 100,000 products is about 80 MB) is faulted in one
// small page at a time as it is first written, which on a virtual machine costs a fifth of a
// second. Asking for large pages turns that into a few dozen faults. Advice only: where the
// system has none to give, nothing changes.
#include <cstddef>

namespace tv {

// Advises the whole large pages that lie inside the block.
void adviseLargePages(void* data, std::size_t bytes);

} // namespace tv
