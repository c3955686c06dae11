#pragma once
// The key-value preference store: ints, floats and strings kept between runs.
//
// Writes stay in memory until Save(); a Save writes every pending set and delete in one SQLite
// transaction, so a crash mid-flush leaves the old values or the new ones, never a mix. Reads
// see unflushed writes. Quitting flushes: Close(), the end of the process, or a world's quitting
// signal through SaveWhenQuitting().
//
// The file is the one given to Open(); otherwise $BRINDLEWICK_PREFS, else
// $XDG_DATA_HOME/brindlewick/prefs.sqlite, else ~/.local/share/brindlewick/prefs.sqlite, opened
// on first use. A file that cannot be used (unwritable, damaged) logs a warning and the store
// runs in memory only for the run.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Signal.h"

namespace engine {

class World;

class PlayerPrefs {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);  // of any type
  static bool HasString(std::string_view key);  // stored as a string
  // The stored value as text whatever its kind ("42", "0.5", a string as it is, or the stored
  // text of a kind this build cannot read); nothing when the key is absent. Lets a caller keep
  // aside a record stored under a kind it cannot use.
  static std::optional<std::string> GetAsText(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();  // false when the changes could not be written (they stay pending)

  // Flushes the open file, if any, then opens `file`. False when it runs in memory only.
  static bool Open(const std::filesystem::path& file);
  static void Close();         // flushes and closes; a later use opens the default file again
  static bool IsPersistent();  // backed by a file (not memory only)
  static std::filesystem::path Path();         // the file opened, empty before first use
  static std::filesystem::path DefaultPath();  // empty when no home folder is known

  // Connects `world.quitting` to Save(); keep the connection as long as the world runs.
  [[nodiscard]] static Connection SaveWhenQuitting(World& world);

  // A crash: everything not yet flushed is lost and the file is closed without a flush.
  static void SimulateCrashForTests();
};

}  // namespace engine
