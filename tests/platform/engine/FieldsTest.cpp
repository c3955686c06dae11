/*
 * Checks that the list of fields a type gives in its Fields method is enough to write it as JSON,
 * read it back and load it as an asset file. Tuning mixes numbers, text, vectors, an enum, a
 * nested struct, lists and references to other assets. The JsonUtility tests work on strings in
 * memory, while the AssetLoading tests write files through TempData and load them by name.
 * Failures come back as text, which must lead the reader to the faulty field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestData.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Json.h"

namespace fieldstest {

// The values skip 2, so a name's place in the list and its number differ.
enum class Mood { Neutral = 0, Happy = 1, Angry = 3 };

// A plain struct, neither a Record nor registered: it can be used inside a record, alone or in a
// list.
struct Look {
  engine::Color tint{1, 1, 1, 1};
  float exposure = 1;
  template <class V>
  void Fields(V& v) {
    v("tint", tint);
    v("exposure", exposure);
  }
};

// The member initialisers are the defaults a field keeps when its key is absent, and the tests
// rely on several of them. A new member also needs a line in Fields to be read or written.
class Tuning final : public engine::Record<Tuning> {
 public:
  int32_t count = 3;
  int64_t big = 0;
  float speed = 1.5f;
  bool on = true;
  std::string title = "Hut";
  engine::Vec3 offset{0, -0.25f, 0};
  engine::FloatRange range{0.2f, 0.5f};
  engine::LayerMask mask{256};
  Mood mood = Mood::Neutral;
  Look look;
  std::vector<Look> looks;
  std::vector<engine::AssetRef<Tuning>> others;
  // The order of these calls is the order of the keys in the output, and the test expects count
  // first.
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("big", big);
    v("speed", speed);
    v("on", on);
    v("title", title);
    v("offset", offset);
    v("range", range);
    v("mask", mask);
    v("mood", mood);
    v("look", look);
    v("looks", looks);
    v("others", others);
  }
};
ENGINE_REGISTER_ASSET(fieldstest::Tuning);

}  // namespace fieldstest

// Ties each name to its value, so "Happy" in a file becomes Mood::Happy; a name not listed here,
// such as "Sad", is an error.
ENGINE_ENUM_NAMES(fieldstest::Mood, {"Neutral", 0}, {"Happy", 1}, {"Angry", 3});

using fieldstest::Tuning;

TEST(JsonUtility, WritesFieldsInDeclarationOrderAndReadsThemBack) {
  Tuning t;
  // This is 2^53 + 1; going through a double would turn it into 9007199254740992.
  t.big = 9007199254740993;  // not representable as a double
  t.speed = 0.1f;
  t.mood = fieldstest::Mood::Angry;
  t.looks.resize(2);
  t.looks[1].exposure = 0.35f;
  const std::string json = engine::JsonUtility::ToJson(t);
  // Position 1 is right behind the opening brace.
  EXPECT_EQ(json.find("\"count\""), 1u);
  EXPECT_LT(json.find("\"big\""), json.find("\"speed\""));
  // The float must be written as the short 0.1, not as its widened double value, 0.10000000149.
  EXPECT_NE(json.find("\"speed\":0.1,"), std::string::npos) << json;
  EXPECT_NE(json.find("9007199254740993"), std::string::npos);

  Tuning back;
  // The result holds an error message, so an empty one means success.
  ASSERT_FALSE(engine::JsonUtility::FromJsonOverwrite(json, back).has_value());
  EXPECT_EQ(back.big, 9007199254740993);
  EXPECT_EQ(back.speed, 0.1f);
  EXPECT_EQ(back.mood, fieldstest::Mood::Angry);
  ASSERT_EQ(back.looks.size(), 2u);
  EXPECT_EQ(back.looks[1].exposure, 0.35f);
}

TEST(JsonUtility, MissingKeysKeepDefaultsAndMalformedTextFails) {
  Tuning t;
  // The unknown key "extra" is passed over here, whereas an asset file with an unknown field is
  // refused.
  ASSERT_FALSE(engine::JsonUtility::FromJsonOverwrite(R"({"count": 7, "extra": 1})", t));
  EXPECT_EQ(t.count, 7);
  EXPECT_EQ(t.title, "Hut");
  EXPECT_EQ(t.offset, engine::Vec3(0, -0.25f, 0));
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite("{\"count\": ", t).has_value());
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite("[1,2]", t).has_value());
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite(R"({"count": "seven"})", t).has_value());
  // Larger than an int32_t can hold (2147483647): this must fail and not wrap round.
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite(R"({"count": 5000000000})", t).has_value());
}

TEST(JsonUtility, NumbersIgnoreTheProcessLocale) {
  Tuning t;
  t.speed = 2.5f;
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because the next setlocale call may overwrite the string that old points to.
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no comma locale here";
  const std::string json = engine::JsonUtility::ToJson(t);
  // The locale belongs to the whole process, so it is put back before anything is checked.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_NE(json.find("2.5"), std::string::npos);
}

TEST(AssetLoading, FileOverlaysCodeDefaultsAndIsSharedByIdentity) {
  enginetest::TempData data;
  data.Write("assets/Base.json", R"({"type": "Tuning", "fields": {"count": 9, "mood": "Happy",
      "mask": [8, 14], "look": {"tint": "#FF8000"}, "range": [1, 2],
      "others": [null, "@Other"]}})");
  data.Write("assets/Other.json", R"({"type": "Tuning"})");
  std::string error;
  const Tuning* t = engine::Assets::Load<Tuning>("Base", &error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->count, 9);
  EXPECT_EQ(t->speed, 1.5f);  // absent: code default
  EXPECT_EQ(t->mood, fieldstest::Mood::Happy);
  // The list holds bit numbers, not a value: [8, 14] gives 256 + 16384 = 16640.
  EXPECT_EQ(t->mask.bits, (1u << 8) | (1u << 14));
  // The middle pair of #FF8000 is 0x80, which is 128 of 255.
  EXPECT_FLOAT_EQ(t->look.tint.g, 128.0f / 255.0f);
  EXPECT_EQ(t->range, (engine::FloatRange{1, 2}));
  ASSERT_EQ(t->others.size(), 2u);  // empty entries keep their place
  EXPECT_FALSE(t->others[0]);
  EXPECT_EQ(t->others[1].Get(), engine::Assets::Load<Tuning>("Other"));
  // A second load gives the same object, so assets can be compared by pointer.
  EXPECT_EQ(engine::Assets::Load<Tuning>("Base"), t);

  engine::AssetRef<Tuning> ref(t);
  engine::Assets::Unload("Base");
  EXPECT_FALSE(ref);  // a cached reference can tell its asset is gone
}

TEST(AssetLoading, ErrorsNameTheFileAndFieldAndRefuseUnsafeNames) {
  enginetest::TempData data;
  struct Case {
    const char* file;
    const char* text;
    const char* mustMention;
  };
  // Each text holds one mistake. An unknown key is reported against the record around it, as in
  // "field 'looks[1]': unknown field 'tnt'", while a bad value is reported with its full path, as
  // in looks[0].exposure.
  const Case cases[] = {
      {"Unknown", R"({"type": "Tuning", "fields": {"cuont": 1}})", "unknown field 'cuont'"},
      {"WrongType", R"({"type": "Tuning", "fields": {"on": 1}})", "field 'on'"},
      {"Dangling", R"({"type": "Tuning", "fields": {"others": ["@Nowhere"]}})", "others[0]"},
      {"BadEnum", R"({"type": "Tuning", "fields": {"mood": "Sad"}})", "field 'mood'"},
      {"NoType", R"({"fields": {}})", "\"type\""},
      {"Nested", R"({"type": "Tuning", "fields": {"look": {"tnt": 1}}})",
       "field 'look': unknown field 'tnt'"},
      // A field of the record around is no field of the one inside.
      {"Outer", R"({"type": "Tuning", "fields": {"count": 1, "look": {"count": 2}}})",
       "field 'look': unknown field 'count'"},
      {"InList", R"({"type": "Tuning", "fields": {"looks": [{}, {"exposure": 1, "tnt": 1}]}})",
       "field 'looks[1]': unknown field 'tnt'"},
      {"InListField", R"({"type": "Tuning", "fields": {"looks": [{"exposure": "x"}]}})",
       "field 'looks[0].exposure': expected a number"},
  };
  for (const auto& c : cases) {
    data.Write(std::string("assets/") + c.file + ".json", c.text);
    std::string error;
    EXPECT_EQ(engine::Assets::Load<Tuning>(c.file, &error), nullptr) << c.file;
    EXPECT_NE(error.find(c.mustMention), std::string::npos) << c.file << ": " << error;
    EXPECT_NE(error.find(std::string(c.file) + ".json"), std::string::npos) << error;
  }
  std::string error;
  // Names that climb out of the asset folder or start at the root give null.
  EXPECT_EQ(engine::Assets::Load<Tuning>("../secrets", &error), nullptr);
  EXPECT_EQ(engine::Assets::Load<Tuning>("/etc/passwd", &error), nullptr);
  EXPECT_EQ(engine::Assets::TryLoad<Tuning>("Missing"), nullptr);
}

TEST(JsonUtility, AnAssetMadeInCodeHasNoNameAndWritesAsNull) {
  // unnamed is declared first and so destroyed last: it outlives the reference that owner holds to
  // it.
  Tuning unnamed, owner;
  owner.others = {engine::AssetRef<Tuning>(&unnamed)};
  const auto json = nlohmann::json::parse(engine::JsonUtility::ToJson(owner));
  // With no name to put after "@", the entry becomes null but keeps its place in the list.
  EXPECT_EQ(json["others"], nlohmann::json::parse("[null]")) << json.dump();
}
