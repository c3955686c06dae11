#pragma once
// Storage for sounds read at load time: uninitialised 16-bit samples carved out of large blocks.
//
// A scene load reads a few megabytes of sound. Given a small buffer each, the kernel hands them
// out a 4 KiB page at a time, and faulting those pages in costs more than reading the files.
// Blocks of whole 2 MiB pages, asked for as transparent huge pages, take a fault per 2 MiB
// instead. Where huge pages are off the blocks work the same, with small pages.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine::detail {

// `count` samples, not zeroed; the block they lie in lives as long as the last of its buffers.
// Safe to call from any thread.
std::shared_ptr<int16_t> AllocateSamples(size_t count);

}  // namespace engine::detail
