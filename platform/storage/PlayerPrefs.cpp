/*
 * Offers typed preferences over one process-wide store guarded by one mutex. Reads and writes
 * create a Session, which takes the lock and opens the default file if nothing has been opened
 * since the last Close. Open, Close, Path and SimulateCrashForTests lock the state directly,
 * because a Session would open the default file as a side effect. Values keep the type they were
 * written with, and a typed read of another type gives the caller's default.
 */
#include "platform/storage/PlayerPrefs.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/Numbers.h"
#include "platform/storage/detail/PrefStore.h"

namespace engine {

namespace {

// The store is closed in the destructor, at normal process exit, because the single instance is a
// function static.
struct PrefsState {
  PrefsState() {
    // Makes the log outlive this state, so the flush at exit may still log a failure.
    Log::Entries();
  }
  // A process that ends normally with the store still open keeps its last changes.
  ~PrefsState() { store.Close(); }

  std::mutex mutex;
  storage::PrefStore store;
  bool opened = false;  // Open attempted since the last Close; memory-only counts
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// A variable set to nothing counts as unset; both give an empty path.
std::filesystem::path EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// Every reader and writer goes through here, so the first use opens the default file.
class Session {
 public:
  // The lock is taken before the opened check, so two threads making the first access cannot both
  // open the file. The mutex is not recursive, so a thread must not create a second Session while
  // it holds one.
  Session() : state(State()), lock(state.mutex) {
    if (!state.opened) {
      // Set before the attempt, so a failed or impossible open is not tried again on each access.
      state.opened = true;
      if (const auto file = PlayerPrefs::DefaultPath(); !file.empty()) {
        state.store.Open(file);
      } else {
        Log::Warning("No home folder is known; preferences will be kept in memory only this run.");
      }
    }
  }
  storage::PrefStore& Store() { return state.store; }

 private:
  PrefsState& state;
  std::lock_guard<std::mutex> lock;
};

// Copies the value out while the Session still holds the lock, since the store's pointer is good
// only under it. There is no conversion: an int 3 read as a float with default 1.5 gives 1.5.
template <class T>
T Read(std::string_view key, T defaultValue) {
  Session session;
  const storage::PrefValue* value = session.Store().Find(key);
  if (!value) return defaultValue;
  const T* typed = std::get_if<T>(value);
  return typed ? *typed : defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
  // The temporary Session lives until the end of the full expression, so the lock covers the whole
  // Set.
  Session().Store().Set(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Read(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Session().Store().Set(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Read(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Session().Store().Set(key, std::string(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  // The default becomes a std::string so that Read looks for the stored string type.
  return Read(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return Session().Store().Find(key) != nullptr;
}
bool PlayerPrefs::HasString(std::string_view key) {
  const storage::PrefValue* value = Session().Store().Find(key);
  return value && std::holds_alternative<std::string>(*value);
}

// Unlike the typed getters, this accepts whatever type is stored: an int 42 comes back as the text
// 42. A missing key gives nullopt, which differs from a stored empty string.
std::optional<std::string> PlayerPrefs::GetAsText(std::string_view key) {
  Session session;
  const storage::PrefValue* value = session.Store().Find(key);
  if (!value) return std::nullopt;
  if (const int* i = std::get_if<int>(value)) return numbers::FormatInt64(*i);
  if (const float* f = std::get_if<float>(value)) return numbers::FormatFloat(*f);
  if (const std::string* text = std::get_if<std::string>(value)) return *text;
  // Reached once int, float and string are ruled out; the text kept with the unreadable value is
  // returned.
  return std::get<storage::UnreadableValue>(*value).text;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Session().Store().Delete(key);
}
void PlayerPrefs::DeleteAll() {
  Session().Store().DeleteAll();
}
bool PlayerPrefs::Save() {
  return Session().Store().Save();
}

bool PlayerPrefs::Open(const std::filesystem::path& file) {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The previous store is closed before the new file is opened, under one lock, so no other thread
  // can use the store between the two.
  state.store.Close();
  state.opened = true;
  return state.store.Open(file);
}

void PlayerPrefs::Close() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.store.Close();
  // The next Session will open the default file again, even if Open had chosen another one.
  state.opened = false;
}

bool PlayerPrefs::IsPersistent() {
  return Session().Store().IsPersistent();
}

std::filesystem::path PlayerPrefs::Path() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Asking for the path does not open anything; it is empty until the first use or Open.
  return state.opened ? state.store.Path() : std::filesystem::path();
}

std::filesystem::path PlayerPrefs::DefaultPath() {
  // This override comes before the data home and the home folder, and is taken as given, relative
  // or not.
  if (auto file = EnvironmentPath("BRINDLEWICK_PREFS"); !file.empty()) return file;
  // XDG asks to ignore a relative data home.
  if (auto data = EnvironmentPath("XDG_DATA_HOME"); data.is_absolute())
    return data / "brindlewick" / "prefs.sqlite";
  if (auto home = EnvironmentPath("HOME"); !home.empty())
    return home / ".local" / "share" / "brindlewick" / "prefs.sqlite";
  // The empty path tells Session to keep preferences in memory.
  return {};
}

Connection PlayerPrefs::SaveWhenQuitting(World& world) {
  // The handler captures nothing, so it depends on no object's lifetime. Save's result is dropped
  // here.
  return world.quitting.Connect([] { Save(); });
}

void PlayerPrefs::SimulateCrashForTests() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Takes the place of Close, so the next access starts from a fresh open, as a new run would.
  state.store.Abandon();
  state.opened = false;
}

}  // namespace engine
