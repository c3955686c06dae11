/*
 * Exercises PlayerPrefs through its static calls against a real SQLite file in a temporary folder.
 * Because the state under test is static, the fixture opens a fresh file before a test body runs
 * and drops the state afterwards. Tests set values, flush them with Save or Close, then use Reopen
 * to throw away what memory holds and see what the file really kept. RunSql changes the same file
 * through a second connection, to plant foreign rows or make a write fail. Environment variables
 * are swapped only through ScopedEnv, so the default path can be tested without touching the
 * user's own file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; string literals do.
  // The value is copied by setenv and may be a temporary. A null value unsets the variable for the
  // scope.
  ScopedEnv(const char* name, const char* value) : name(name) {
    // The old value has to be copied before setenv or unsetenv, which may invalidate the pointer
    // getenv returned. An unset variable leaves the optional empty, which keeps it apart from one
    // set to "".
    if (const char* old = std::getenv(name)) previous = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Guards on one variable can be nested: they unwind in reverse order, each restoring what it
  // found. The fixture's own guard is a member, so it is still in force during TearDown.
  ~ScopedEnv() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  const char* name;
  std::optional<std::string> previous;
};

// Reads in binary so that the bytes compare exactly. A file that can't be opened gives an empty
// string, not an error.
std::string ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A second connection to the file, as another process would have.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test carries on with the failure
  // recorded.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // The message stays null on success, hence the check before streaming it. SQLite allocates it,
  // so it goes back through sqlite3_free, which accepts null.
  EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run side by side out of each other's files. A
    // folder left by an earlier process with the same id is removed before use.
    folder = fs::temp_directory_path() /
             (std::string("bw-prefs-") + info->name() + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    file = folder / "prefs.sqlite";
    // Several tests count warnings exactly, so entries from earlier tests must go before the file
    // is opened.
    engine::Log::Clear();
    ASSERT_TRUE(PlayerPrefs::Open(file));
  }
  void TearDown() override {
    // Pending changes are dropped rather than flushed, and this comes before the folder is
    // removed, so that nothing is left to write into a deleted place or leak into the next test.
    PlayerPrefs::SimulateCrashForTests();
    fs::remove_all(folder);
  }
  // Anything not flushed before this call is lost. Tests that expect values to survive must call
  // Save first; the crash test leaves it out on purpose.
  void Reopen() {
    PlayerPrefs::SimulateCrashForTests();
    ASSERT_TRUE(PlayerPrefs::Open(file));
  }

  // Any lazy open of the default file during a test lands here, never in the user's data.
  ScopedEnv guard{"BRINDLEWICK_PREFS",
                  (fs::temp_directory_path() / "bw-prefs-test-default.sqlite").c_str()};
  fs::path folder;
  fs::path file;
};

TEST_F(PlayerPrefsTest, MissingKeysReadAsTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("none", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("none"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("none"), "");
  EXPECT_EQ(PlayerPrefs::GetString("none", "fallback"), "fallback");
  // Checked last: the reads above, with and without a fallback, must not have created the key.
  EXPECT_FALSE(PlayerPrefs::HasKey("none"));
}

TEST_F(PlayerPrefsTest, ReadingAnotherTypeGivesTheDefaultBeforeAndAfterAFlush) {
  PlayerPrefs::SetInt("i", 5);
  PlayerPrefs::SetFloat("f", 1.5f);
  PlayerPrefs::SetString("s", "12");
  // The first pass reads values still waiting to be flushed, the second reads them back from the
  // file. The Save at the end of the second pass has no changes to write and must still succeed.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
    // The fallbacks differ from what a conversion would give: 5 is not turned into 5.0, 1.5 is not
    // cut to 1, and the text "12" is not parsed as 12.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -1), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "12");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
  }
  // A key changes type when written as another type.
  PlayerPrefs::SetString("i", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, RowsThisBuildCannotReadAreKeptWithTheirTextUntilReplaced) {
  PlayerPrefs::SetInt("i", -5);
  PlayerPrefs::SetFloat("f", 0.5f);
  PlayerPrefs::SetString("s", "text");
  ASSERT_TRUE(PlayerPrefs::Save());
  // A later build's kind, and an int no int holds, written by another process.
  RunSql(file,
         "INSERT INTO prefs (key, kind, value) VALUES ('future', 9, '{\"day\":4}'), "
         "('wide', 0, 1099511627776)");
  Reopen();
  const std::pair<const char*, const char*> texts[] = {{"i", "-5"},
                                                       {"f", "0.5"},
                                                       {"s", "text"},
                                                       {"future", "{\"day\":4}"},
                                                       {"wide", "1099511627776"}};
  for (const auto& [key, text] : texts) {
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    // "future" holds text in its value column too, but its kind is 9, so only "s" counts as a
    // string.
    EXPECT_EQ(PlayerPrefs::HasString(key), std::string(key) == "s") << key;
    EXPECT_EQ(PlayerPrefs::GetAsText(key), text) << key;
  }
  // A missing key gives nullopt, which a caller can tell from a key that holds empty text.
  EXPECT_EQ(PlayerPrefs::GetAsText("none"), std::nullopt);
  EXPECT_EQ(PlayerPrefs::GetString("future", "d"), "d");
  // 1099511627776 is 2^40. Cut to 32 bits it would read as 0, so the fallback of -1 shows that the
  // value was rejected and not truncated.
  EXPECT_EQ(PlayerPrefs::GetInt("wide", -1), -1);

  // Saving other changes leaves those rows as they are; setting or deleting replaces them.
  PlayerPrefs::SetInt("other", 1);
  // "other" gives this flush something to write, so the test covers a real write that passes over
  // the unreadable rows.
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetAsText("future"), "{\"day\":4}");
  PlayerPrefs::SetString("future", "mine");
  PlayerPrefs::DeleteKey("wide");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetString("future"), "mine");
  EXPECT_FALSE(PlayerPrefs::HasKey("wide"));
}

TEST_F(PlayerPrefsTest, ValuesSurviveAFlushExactly) {
  // Values that are easily lost in storage: a fraction with no exact binary form, negative zero,
  // the largest finite float, the smallest positive one, infinity and NaN. SQLite stores a NaN
  // bound as a real number as NULL, so that one can't simply be passed through.
  const float floats[] = {0.1f,
                          -0.0f,
                          3.4028235e38f,
                          1.4e-45f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (size_t i = 0; i < std::size(floats); ++i)
    PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(ints); ++i)
    PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  for (size_t i = 0; i < std::size(floats); ++i) {
    // 42 is in neither list, so a row that got lost shows up as 42 and can't pass for a stored
    // value.
    const float read = PlayerPrefs::GetFloat("f" + std::to_string(i), 42);
    // NaN never equals itself and needs its own check. In the other branch -0.0f == 0.0f holds, so
    // the sign is compared separately.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(read));
    } else {
      EXPECT_EQ(read, floats[i]) << i;
      EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    }
  }
  for (size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 42), ints[i]);
}

TEST_F(PlayerPrefsTest, TextIsKeptByteForByteWhateverItLooksLike) {
  // Keys and values that would break spliced SQL, or that SQLite could take for numbers.
  const std::vector<std::string> texts = {
      "it's",
      "say \"hi\"",
      "a; DROP TABLE prefs; --",
      "'); DELETE FROM prefs; --",
      "Wölfchen 🐺 狼",
      "line\nbreak\ttab\\",
      std::string("nul\0inside", 10),
      "",
      "%s %d ?1 :key",
      "9223372036854775807",
      "-9223372036854775808",
      "99999999999999999999",
      "007",
      " 42 ",
      "1e3",
  };
  // Each text serves once as a key and once as a value under a plain key. The entry with a nul is
  // built with an explicit length of 10 (3 + 1 + 6); without it the string would end at "nul".
  for (size_t i = 0; i < texts.size(); ++i) {
    PlayerPrefs::SetString(texts[i], texts[i]);
    PlayerPrefs::SetString("value" + std::to_string(i), texts[i]);
  }
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    // The fallback is "missing" and not "", so that the stored empty string can be told from a
    // lost row.
    EXPECT_EQ(PlayerPrefs::GetString(texts[i], "missing"), texts[i]);
    EXPECT_EQ(PlayerPrefs::GetString("value" + std::to_string(i), "missing"), texts[i]);
    // Texts such as "007" or "1e3" must come back as strings and not be readable as ints, even
    // after SQLite has stored them.
    EXPECT_EQ(PlayerPrefs::GetInt("value" + std::to_string(i), -7), -7);
  }
  PlayerPrefs::DeleteKey("a; DROP TABLE prefs; --");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("a; DROP TABLE prefs; --"));
  EXPECT_TRUE(PlayerPrefs::HasKey("it's"));
}

TEST_F(PlayerPrefsTest, DeletesApplyAtOnceAndReachTheFileWhenFlushed) {
  PlayerPrefs::SetInt("keep", 1);
  PlayerPrefs::SetInt("gone", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteKey("gone");
  // Deleting a key that doesn't exist is allowed, and the Save below still succeeds.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("gone", -1), -1);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("keep"), 1);

  // Everything goes, but a key written after DeleteAll in the same flush stays.
  PlayerPrefs::SetString("old", "x");
  // "old" has to be in the file before DeleteAll, so that the clear is proved on stored rows and
  // not just on values in memory.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
  PlayerPrefs::SetInt("fresh", 3);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
  EXPECT_FALSE(PlayerPrefs::HasKey("old"));
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 3);
}

TEST_F(PlayerPrefsTest, ACrashLosesOnlyWhatWasNotFlushed) {
  PlayerPrefs::SetInt("coins", 10);
  PlayerPrefs::SetString("name", "Bramble");
  ASSERT_TRUE(PlayerPrefs::Save());
  // One change of each sort is left unflushed: an overwrite, a new key and a delete. The reopen
  // must undo all three.
  PlayerPrefs::SetInt("coins", 99);
  PlayerPrefs::SetInt("unsaved", 1);
  PlayerPrefs::DeleteKey("name");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 99);  // reads see writes before the flush
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Bramble");
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, AFlushThatFailsHalfWayWritesNothingAndCanBeRetried) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("old", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // The write of "m" fails after "a" (keys flush in order) has already been written.
  RunSql(file,
         "CREATE TRIGGER fail_m BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
         "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::SetInt("m", 2);
  PlayerPrefs::SetInt("z", 2);
  PlayerPrefs::DeleteKey("old");
  // DeleteAll supersedes the changes made just before it, so the three keys are set again. The
  // flush then has to clear the table, write "a" and fail at "m", which puts both a clear and a
  // finished write at stake.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::SetInt("m", 2);
  PlayerPrefs::SetInt("z", 2);

  EXPECT_FALSE(PlayerPrefs::Save());
  ASSERT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
  EXPECT_NE(engine::Log::Entries().back().message.find("injected failure"), std::string::npos);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);  // the run goes on with its own values

  // Nothing of the failed flush reached the file, not even the clear or the first key.
  RunSql(file, "DROP TRIGGER fail_m");
  PlayerPrefs::SimulateCrashForTests();
  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("old"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("m"));

  // Without the crash, the same changes stay pending and the next flush writes them all.
  RunSql(file,
         "CREATE TRIGGER fail_m BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
         "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::SetInt("m", 2);
  EXPECT_FALSE(PlayerPrefs::Save());
  RunSql(file, "DROP TRIGGER fail_m");
  // Nothing is set again before this retry. "old" being gone afterwards shows that the pending
  // DeleteAll was kept along with the two writes.
  EXPECT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("m"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("old"));
}

TEST_F(PlayerPrefsTest, OpeningCreatesTheFolderAndAnUnusableFileFallsBackToMemory) {
  const fs::path nested = folder / "deep" / "er" / "prefs.sqlite";
  ASSERT_TRUE(PlayerPrefs::Open(nested));
  EXPECT_TRUE(fs::exists(nested));

  const fs::path corrupt = folder / "corrupt.sqlite";
  // A SQLite file starts with a fixed header, which a run of 'x' doesn't have, so this can't be
  // taken for a database.
  const std::string junk(8192, 'x');
  std::ofstream(corrupt, std::ios::binary) << junk;
  const fs::path directory = folder / "a-folder";
  fs::create_directories(directory);
  // The parent of this path is a regular file, so its folder can't be created.
  fs::path underAFile = corrupt / "prefs.sqlite";

  for (const fs::path& bad : {corrupt, directory, underAFile}) {
    SCOPED_TRACE(bad.string());
    engine::Log::Clear();
    // Open reports the failure but leaves the preferences usable: sets and gets work from memory,
    // and only Save says that nothing lasts. The log is cleared in each round, so a count of 1
    // means one warning per bad path.
    EXPECT_FALSE(PlayerPrefs::Open(bad));
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
    PlayerPrefs::SetInt("k", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
    EXPECT_FALSE(PlayerPrefs::Save());  // nothing was kept, and the caller is told
    PlayerPrefs::Close();
  }
  EXPECT_EQ(ReadFileBytes(corrupt), junk);  // a damaged file is left for the player to rescue
}

TEST_F(PlayerPrefsTest, ADamagedPageIsNotTrusted) {
  // Enough rows to span several pages, then garbage over a page in the middle.
  for (int i = 0; i < 400; ++i)
    PlayerPrefs::SetString("key" + std::to_string(i), std::string(64, 'v'));
  // 400 values of 64 bytes are 25600 bytes, more than six pages of 4096, so the size check below
  // holds with room to spare.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();
  ASSERT_GT(fs::file_size(file), 3 * 4096u);
  {
    // Opening for both reading and writing keeps the content; writing alone would truncate the
    // file.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 8192 is the start of the third 4096-byte page. The header in the first page stays
    // intact, so Open has to look beyond it to notice the damage.
    f.seekp(2 * 4096);
    const std::string garbage(4096, '\x5a');
    f.write(garbage.data(), garbage.size());
  }
  engine::Log::Clear();
  EXPECT_FALSE(PlayerPrefs::Open(file));
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
}

TEST_F(PlayerPrefsTest, DefaultFileFollowsTheEnvironment) {
  {
    ScopedEnv prefs("BRINDLEWICK_PREFS", "/tmp/run/p.sqlite");
    ScopedEnv data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(PlayerPrefs::DefaultPath(), fs::path("/tmp/run/p.sqlite"));
  }
  // Unset for the rest of the test, which also hides the path set by the fixture's guard. HOME is
  // pinned so that the result doesn't depend on the machine.
  ScopedEnv prefs("BRINDLEWICK_PREFS", nullptr);
  ScopedEnv home("HOME", "/home/wolf");
  {
    ScopedEnv data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(PlayerPrefs::DefaultPath(), fs::path("/data/brindlewick/prefs.sqlite"));
  }
  // Unset, empty and relative values all fall back to .local/share under HOME. The cast is needed
  // because a bare nullptr has its own type, and the element type of the list could not be
  // deduced.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    ScopedEnv data("XDG_DATA_HOME", ignored);
    EXPECT_EQ(PlayerPrefs::DefaultPath(),
              fs::path("/home/wolf/.local/share/brindlewick/prefs.sqlite"));
  }
}

TEST_F(PlayerPrefsTest, FirstUseOpensTheDefaultFile) {
  // The fixture has already opened its file, so it must be closed before a lazy open can happen.
  PlayerPrefs::Close();
  const fs::path byEnvironment = folder / "env" / "prefs.sqlite";
  ScopedEnv prefs("BRINDLEWICK_PREFS", byEnvironment.c_str());
  PlayerPrefs::SetInt("k", 1);
  EXPECT_EQ(PlayerPrefs::Path(), byEnvironment);
  PlayerPrefs::Close();
  // After the second Close this read opens the file again by itself, so reads as well as writes
  // trigger the lazy open. The value can only come from the file.
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

TEST_F(PlayerPrefsTest, QuittingFlushes) {
  // Close, a world's quitting signal, and the end of the process each keep unflushed changes.
  PlayerPrefs::SetInt("closed", 1);
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(file));
  {
    engine::World world;
    // The connection is held in a variable so that it is still alive when the world quits.
    engine::Connection connection = PlayerPrefs::SaveWhenQuitting(world);
    PlayerPrefs::SetInt("quit", 1);
    world.Quit();
  }
  // Reopening drops whatever is unflushed, so "quit" can be found only if the signal saved it.
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("closed"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("quit"), 1);

  // EXPECT_EXIT runs its block in a child process. A SQLite connection must not be carried across
  // a fork, so the parent closes its own and each child opens another.
  PlayerPrefs::Close();
  EXPECT_EXIT(
      {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("exit", 1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // std::exit above runs exit handlers and static destructors, which give the flush its chance.
  // std::_Exit skips them, so "killed" must not reach the file.
  EXPECT_EXIT(
      {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("killed", 1);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(PlayerPrefs::GetInt("exit"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("killed"));
}

}  // namespace
