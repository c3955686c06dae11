/*
 * Checks LayerTable, which gives names to the layer numbers 0 to 31 and builds bit masks from
 * lists of names.
 */
#include <gtest/gtest.h>

#include "platform/physics/LayerTable.h"

namespace engine {
namespace {

TEST(LayerTableTest, NamesLookUpBothWaysAndMissingNamesAddNothing) {
  LayerTable table;
  table.SetName(8, "Ground");
  table.SetName(17, "Tree");
  table.SetName(40, "Nowhere");  // out of range: ignored

  EXPECT_EQ(table.NameToLayer("Default"), 0);
  EXPECT_EQ(table.NameToLayer("Tree"), 17);
  EXPECT_EQ(table.NameToLayer("tree"), -1);  // names are exact
  EXPECT_EQ(table.NameToLayer("Carryable"), -1);
  EXPECT_EQ(table.NameToLayer(""), -1);  // unnamed layers are not found by the empty name
  EXPECT_EQ(table.LayerToName(8), "Ground");
  EXPECT_EQ(table.LayerToName(3), "");
  EXPECT_EQ(table.LayerToName(-1), "");
  EXPECT_EQ(table.LayerToName(32), "");

  // A name that is not found adds no bit and leaves the rest of the mask intact.
  EXPECT_EQ(table.GetMask({"Tree", "Carryable"}).bits, 1u << 17);
  EXPECT_EQ(table.GetMask({"Ground", "Tree"}).bits, (1u << 8) | (1u << 17));
  EXPECT_EQ(table.GetMask({}).bits, 0u);
}

TEST(LayerTableTest, LowestLayerWinsADuplicateNameAndClearKeepsDefault) {
  LayerTable table;
  // Named from the higher layer to the lower, so a lookup that favoured the first one named would
  // fail.
  table.SetName(20, "Items");
  table.SetName(12, "Items");
  EXPECT_EQ(table.NameToLayer("Items"), 12);
  // An empty name frees layer 12, and the lookup moves on to 20.
  table.SetName(12, "");
  EXPECT_EQ(table.NameToLayer("Items"), 20);
  table.Clear();
  EXPECT_EQ(table.NameToLayer("Items"), -1);
  EXPECT_EQ(table.NameToLayer("Default"), 0);
}

}  // namespace
}  // namespace engine
