#include "tests/support/AllocationCounter.h"

#include <atomic>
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

#ifndef __SANITIZE_ADDRESS__
namespace {
void* Counted(std::size_t size) {
  testsupport::NoteAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// g++ flags free() of what it sees come from operator new, though both are ours here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
