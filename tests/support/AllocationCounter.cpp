#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace testsupport {
namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void BeginCountingAllocations() {
  allocations = 0;
  counting = true;
}

int EndCountingAllocations() {
  counting = false;
  return allocations.load();
}

// BW_ABORT_ON_COUNTED_ALLOCATION=1 stops at the first counted allocation, so a debugger shows
// who made it.
void NoteAllocation() {
  if (!counting) return;
  ++allocations;
  static const bool abortOnFirst = std::getenv("BW_ABORT_ON_COUNTED_ALLOCATION") != nullptr;
  if (abortOnFirst) std::abort();
}

}  // namespace testsupport

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Counted where the heap is entered, so C libraries (Bullet, SQLite, Detour) and operator new
// alike are seen: the program's malloc family wins over the C library's, which still does the
// work through its exported internal entry points (glibc).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  testsupport::NoteAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  testsupport::NoteAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  testsupport::NoteAllocation();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  testsupport::NoteAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  __libc_free(p);
}
}  // extern "C"
#endif
