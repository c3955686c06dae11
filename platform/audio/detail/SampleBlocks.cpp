#include "platform/audio/detail/SampleBlocks.h"

#include <algorithm>
#include <mutex>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace engine::detail {
namespace {

constexpr size_t kPage = size_t(2) << 20;  // a huge page on x86-64 and most arm64 kernels
constexpr size_t kAlign = 64;              // each buffer starts on a cache line

class Block {
 public:
  explicit Block(size_t size)
      : size(size), bytes(static_cast<std::byte*>(::operator new(size, std::align_val_t(kPage)))) {
#ifdef MADV_HUGEPAGE
    madvise(bytes, size, MADV_HUGEPAGE);  // only advice: without it the pages are small
#endif
  }
  ~Block() {
    ::operator delete(bytes, std::align_val_t(kPage));
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // Null when `n` bytes no longer fit.
  std::byte* Take(size_t n) {
    if (n > size - used) return nullptr;
    std::byte* p = bytes + used;
    used += (n + kAlign - 1) / kAlign * kAlign;
    if (used > size) used = size;
    return p;
  }

 private:
  size_t size;
  size_t used = 0;
  std::byte* bytes;
};

std::mutex mutex;
// Not owned: a block is freed with its last buffer, even while it is still the one being filled.
std::weak_ptr<Block> current;

}  // namespace

std::shared_ptr<int16_t> AllocateSamples(size_t count) {
  const size_t bytes = count * sizeof(int16_t);
  std::lock_guard lock(mutex);
  std::shared_ptr<Block> block = current.lock();
  std::byte* p = block ? block->Take(bytes) : nullptr;
  if (!p) {
    block = std::make_shared<Block>(std::max(kPage, (bytes + kPage - 1) / kPage * kPage));
    current = block;
    p = block->Take(bytes);
  }
  return std::shared_ptr<int16_t>(std::move(block), reinterpret_cast<int16_t*>(p));
}

}  // namespace engine::detail
