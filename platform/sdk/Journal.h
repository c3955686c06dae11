#pragma once
// Every call into an SDK stand-in and every callback it delivers, in order, with the thread it
// happened on. Tests and the headless driver read it; any thread may write.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct JournalEntry {
  std::string sdk;     // "max", "admob", "consent", "cloud", "analytics", "attribution"
  std::string kind;    // "call" or "callback"
  std::string name;    // the SDK's name of the call or notification
  std::string args;    // its arguments, comma separated
  std::string thread;  // "main" or "worker"
};

class Journal {
 public:
  static void Call(std::string_view sdk, std::string_view name, std::string_view args = {});
  static void Callback(std::string_view sdk, std::string_view name, std::string_view args = {});

  static std::vector<JournalEntry> Entries();  // a copy, oldest first
  static size_t Count(std::string_view sdk, std::string_view name);
  static size_t CountOnThread(std::string_view thread);
  static void Clear();
};

}  // namespace sdk
