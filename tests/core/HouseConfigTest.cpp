/*
 * Checks the lookup of a house by id in a HouseConfig, comparing the returned pointer with the
 * very object that was listed. The config holds references while each test's unique_ptr keeps
 * ownership, so a reference can outlive its house.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/HouseConfig.h"

namespace {

using Quillmere::HouseConfig;
using Quillmere::HouseData;

std::unique_ptr<HouseData> MakeHouse(const std::string& id, int32_t price) {
  auto house = std::make_unique<HouseData>();
  house->id = id;
  house->price = price;
  return house;
}

TEST(HouseConfigFind, FindsNothingForAnEmptyIdOrAnEmptyList) {
  HouseConfig config;
  EXPECT_EQ(config.Find("Hut"), nullptr);  // no list at all

  auto hut = MakeHouse("Hut", 50);
  config.houses.emplace_back(hut.get());
  EXPECT_EQ(config.Find(""), nullptr);
  EXPECT_EQ(config.Find({}), nullptr);
  EXPECT_EQ(config.Find("Castle"), nullptr);
}

TEST(HouseConfigFind, ReturnsTheFirstExactMatchSkippingEmptyEntries) {
  auto gone = MakeHouse("Hut", 1);
  // The reference is made while the house still exists, and only then is the house destroyed. Its
  // id was also "Hut", so a lookup that didn't skip it would go wrong before reaching the live
  // entry.
  engine::AssetRef<HouseData> unloaded(gone.get());
  gone.reset();  // an entry whose asset has since been unloaded reads as empty
  auto hut = MakeHouse("Hut", 50);
  auto hutAgain = MakeHouse("Hut", 999);
  auto cabin = MakeHouse("Cabin", 150);

  HouseConfig config;
  config.houses = {nullptr,
                   unloaded,
                   engine::AssetRef<HouseData>(hut.get()),
                   nullptr,
                   engine::AssetRef<HouseData>(hutAgain.get()),
                   engine::AssetRef<HouseData>(cabin.get())};

  EXPECT_EQ(config.Find("Hut"), hut.get());  // the earlier of two sharing an id
  EXPECT_EQ(config.Find("Cabin"), cabin.get());
  for (const char* id : {"hut", "HUT", "Hut ", "Cabi"})  // ordinal and case-sensitive
    EXPECT_EQ(config.Find(id), nullptr) << id;
}

}  // namespace
