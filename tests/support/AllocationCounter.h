#pragma once
// Counts heap allocations while a measurement is open, for tests and benchmarks that prove a
// warmed-up path allocates nothing. Linking AllocationCounter.cpp into a program replaces that
// program's malloc family, so operator new and the C libraries' own allocations all count.
// AddressSanitizer and ThreadSanitizer bring their own, so there the counter is off and such
// tests skip themselves.

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAllocationCounting = false;
#else
inline constexpr bool kAllocationCounting = true;
#endif

void BeginCountingAllocations();  // resets the count
int EndCountingAllocations();     // the allocations since Begin
// For a library's own allocator routed through the counter (Bullet's aligned allocator).
void NoteAllocation();

}  // namespace testsupport
