/*
 * Keeps one process-wide list of SDK calls and callbacks behind a mutex. Call and Callback differ
 * only in the kind they pass to Write, which tags the entry with the current thread and appends
 * it; the readers scan or copy the list under the same lock.
 */
#include "platform/sdk/Journal.h"

#include <mutex>

#include "platform/sdk/MainThreadDispatcher.h"

namespace sdk {
namespace {

struct JournalState {
  std::mutex mutex;
  std::vector<JournalEntry> entries;
};

JournalState& State() {
  static JournalState* const state = new JournalState;  // never destroyed: written until exit
  return *state;
}

// Long runs must not grow the journal without bound; a scripted run never comes near this.
constexpr size_t kMaxEntries = 50000;

void Write(std::string_view sdk, std::string_view kind, std::string_view name,
           std::string_view args) {
  // Built before locking, so the text copies don't hold up other threads. Any thread but the main
  // one is recorded as "worker".
  JournalEntry entry{std::string(sdk), std::string(kind), std::string(name), std::string(args),
                     MainThreadDispatcher::IsMainThread() ? "main" : "worker"};
  JournalState& s = State();
  std::lock_guard lock(s.mutex);
  // Drops the older half in one go rather than one entry per write, which would shift the whole
  // vector each time: at 50000 entries, 25000 go and this write makes 25001. Counts cover only
  // what remains.
  if (s.entries.size() >= kMaxEntries)
    s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 2);
  s.entries.push_back(std::move(entry));
}

}  // namespace

void Journal::Call(std::string_view sdk, std::string_view name, std::string_view args) {
  Write(sdk, "call", name, args);
}

void Journal::Callback(std::string_view sdk, std::string_view name, std::string_view args) {
  Write(sdk, "callback", name, args);
}

std::vector<JournalEntry> Journal::Entries() {
  JournalState& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries;
}

// Calls and callbacks of the same name are counted together, as kind is not compared.
size_t Journal::Count(std::string_view sdk, std::string_view name) {
  JournalState& s = State();
  std::lock_guard lock(s.mutex);
  size_t n = 0;
  for (const JournalEntry& e : s.entries)
    if (e.sdk == sdk && e.name == name) ++n;
  return n;
}

size_t Journal::CountOnThread(std::string_view thread) {
  JournalState& s = State();
  std::lock_guard lock(s.mutex);
  size_t n = 0;
  for (const JournalEntry& e : s.entries)
    if (e.thread == thread) ++n;
  return n;
}

void Journal::Clear() {
  JournalState& s = State();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
}

}  // namespace sdk
