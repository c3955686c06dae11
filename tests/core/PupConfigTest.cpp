/*
 * Checks how the shared pup settings are found, cached and replaced by built-in defaults, and that
 * a missing record is reported once. The shared record, the warned flag and the log outlive a
 * single test, so the fixture resets all three before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TempAssets.h"
#include "core/PupConfig.h"
#include "platform/engine/Log.h"

namespace {

using Quillmere::PupConfig;

// CountOf compares whole messages, so this text has to match the logged warning character for
// character.
const std::string missingWarning =
    "PupConfig: Assets/Resources/PupConfig.asset is missing; pups use built-in defaults. "
    "Run Tools > Brindlewick > Install Pup Config.";

size_t CountOf(const std::string& message) {
  const auto& entries = engine::Log::Entries();
  return size_t(std::count_if(entries.begin(), entries.end(),
                              [&](const engine::LogEntry& e) { return e.message == message; }));
}

class PupConfigShared : public testing::Test {
 protected:
  PupConfigShared() {
    PupConfig::ResetSharedForTests();
    PupConfig::ResetMissingWarningForTests();
    engine::Log::Clear();
  }
  // The destructor body runs before the data member is destroyed, so the shared record is dropped
  // while the temporary assets still exist.
  ~PupConfigShared() override { PupConfig::ResetSharedForTests(); }

  coretest::TempAssets data;  // starts without any pup record
};

TEST_F(PupConfigShared, WithoutARecordWarnsOnceAndKeepsOneHiddenDefaultRecord) {
  const PupConfig& first = PupConfig::Shared();
  const PupConfig& second = PupConfig::Shared();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(CountOf(missingWarning), 1u);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(first.HideAndDontSave());
  EXPECT_EQ(first.stepFrequency, 9);
  EXPECT_EQ(first.inspectOffset, engine::Vec3(0, -0.25f, 0));

  // The built-in record goes with everything else; the next read builds it again, silently.
  engine::Assets::UnloadAll();
  // The references taken above are dead after the unload, so the record has to be fetched again.
  EXPECT_EQ(PupConfig::Shared().legSwing, 27);
  EXPECT_EQ(CountOf(missingWarning), 1u);
}

TEST_F(PupConfigShared, LoadsTheNamedRecordAndLoadsItAgainOnceUnloaded) {
  data.Write("PupConfig", R"({"type": "PupConfig", "fields": {"legSwing": 10}})");
  const PupConfig& loaded = PupConfig::Shared();
  EXPECT_EQ(loaded.legSwing, 10);
  EXPECT_FALSE(loaded.HideAndDontSave());
  EXPECT_EQ(engine::Assets::Find(PupConfig::ResourcesPath), &loaded);

  data.Write("PupConfig", R"({"type": "PupConfig", "fields": {"legSwing": 20}})");
  EXPECT_EQ(PupConfig::Shared().legSwing, 10);  // cached: the file is not read again

  engine::Assets::Unload(PupConfig::ResourcesPath);
  // Unloading the asset is enough to make Shared read the changed file; no reset call is needed.
  EXPECT_EQ(PupConfig::Shared().legSwing, 20);
  EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(PupConfigShared, ARecordOfAnotherTypeUnderTheNameCountsAsMissing) {
  data.Write("PupConfig", R"({"type": "HouseData"})");
  EXPECT_TRUE(PupConfig::Shared().HideAndDontSave());
  EXPECT_EQ(CountOf(missingWarning), 1u);
}

TEST(PupConfigRevision, NotifyChangedCountsUpThroughTheSharedReadOnlyRecord) {
  PupConfig owned;
  const PupConfig& config = owned;
  EXPECT_EQ(config.Revision(), 0);
  // Both calls go through a const reference, so the counter has to be changeable on a const
  // record.
  config.NotifyChanged();
  config.NotifyChanged();
  EXPECT_EQ(config.Revision(), 2);
  EXPECT_EQ(config.revision, 2);
}

}  // namespace
