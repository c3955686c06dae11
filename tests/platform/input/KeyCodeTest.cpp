/*
 * Checks the mapping between key codes and their names, first through the lookup functions and
 * then through JSON fields that store a key by name. Reading is lenient about case and aliases,
 * while writing gives one canonical name.
 */
#include <gtest/gtest.h>

#include "platform/engine/Json.h"
#include "platform/input/KeyCode.h"

namespace {

using engine::KeyCode;

TEST(KeyCode, NamesRoundTripAndAliasesAndCaseAreAccepted) {
  for (int i = 0; i < engine::kKeyCodeCount; ++i) {
    // Covers the whole enum, so a key added without a matching name fails here.
    const auto key = KeyCode(i);
    EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(key)), key) << engine::KeyCodeName(key);
  }
  const std::pair<const char*, KeyCode> cases[] = {
      {"W", KeyCode::W},           {"w", KeyCode::W},        {"space", KeyCode::Space},
      {"Escape", KeyCode::Escape}, {"Esc", KeyCode::Escape}, {"LeftShift", KeyCode::LeftShift},
      {"Enter", KeyCode::Return},  {"1", KeyCode::Alpha1},   {"Ctrl", KeyCode::LeftControl},
      {"F12", KeyCode::F12},       {"Up", KeyCode::UpArrow}, {"None", KeyCode::None},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(engine::KeyCodeFromName(name), key) << name;
  EXPECT_FALSE(engine::KeyCodeFromName("Hyper"));
  EXPECT_FALSE(engine::KeyCodeFromName(""));
  // Count is one past the last real key and falls back to the name of None.
  EXPECT_STREQ(engine::KeyCodeName(KeyCode::Count), "None");
}

struct KeyRecord {
  KeyCode key = KeyCode::F;
  template <class V>
  void Fields(V& v) {
    v("key", key);
  }
};

TEST(KeyCode, KeyFieldsReadAndWriteByName) {
  KeyRecord r;
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite(R"({"key": "F9"})", r) == std::nullopt);
  EXPECT_EQ(r.key, KeyCode::F9);
  EXPECT_EQ(engine::JsonUtility::ToJson(r), R"({"key":"F9"})");
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite(R"({"key": "Enter"})", r) == std::nullopt);
  // The alias is not kept: Enter was read, Return is written.
  EXPECT_EQ(engine::JsonUtility::ToJson(r), R"({"key":"Return"})");
  // An unknown name comes back as an error value rather than being read silently as None.
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite(R"({"key": "Nope"})", r).has_value());
}

}  // namespace
