#include "runtime/resources/resource_names.h"

#include <gtest/gtest.h>

#include "gamedata/resource_name_table.h"
#include "runtime/resources/resource_manager.h"

namespace {

class ResourceNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResourceNames();
    SetResourceNameTableFiller(&FillResourceNameTable);
    RegisterResourceNames();
  }
  void TearDown() override {
    SetResourceNameTableFiller(nullptr);
    ResetResourceNames();
  }
};

TEST_F(ResourceNamesTest, TableGivesFixedIds) {
  struct Case {
    const char* name;
    int32_t id;
  } cases[] = {
      {"BTN_CONTINUE", 301},
      {"MUSIC_MAINMENU", 203},
      {"ANI_FINISH_SCREEN_10", 1797},
      {"IDR_WAVE_BUTTON_CLICK", 200},
      {"IDS_3DHARDWARE_CONFIRM", 201},
      {"POINT_REWARD_POSITION", 726},
      {"IMG_WORDSEARCH_CIRCLE", 939},
      {"IDR_OGG_BAD_CLICK", 1568},
      {"IDR_OGG_BUBBLES", 1654},
      {"IDR_OGG_BUBBLES2", 1654},
      {"IDR_OGG_INGREDIENT_COLLECTED", 1772},
      {"IDR_OGG_PICKUP", 1619},
      {"MENU_LEAF_COVER", 333},
      {"IDR_OGG_CLARINET1", 1722},
  };
  for (const Case& c : cases) EXPECT_EQ(CSMResourceManager::GetResourceId(c.name), c.id) << c.name;
  EXPECT_EQ(rid::BTN_CONTINUE, 301);
  EXPECT_EQ(rid::IDR_OGG_BUBBLES2, 1654);

  // An id with two names maps back to the later one in name order; 1721 has
  // none.
  EXPECT_EQ(GetResourceName(1654), "IDR_OGG_BUBBLES2");
  EXPECT_EQ(GetResourceName(1721), "");
  EXPECT_EQ(GetResourceName(200), "IDR_WAVE_BUTTON_CLICK");
  // 1,425 names and 1,424 ids of the table, and the engine's two.
  EXPECT_EQ(ResourceNameToId.size(), 1427u);
  EXPECT_EQ(ResourceIdToName.size(), 1426u);
  EXPECT_EQ(LastResourceId, 65535) << "the table takes no counter ids";
}

TEST_F(ResourceNamesTest, UnknownNamesTakeCounterIds) {
  EXPECT_EQ(CSMResourceManager::GetResourceId("IMG_FIRST_UNKNOWN"), 65536);
  EXPECT_EQ(CSMResourceManager::GetResourceId("IMG_SECOND_UNKNOWN"), 65537);
  EXPECT_EQ(CSMResourceManager::GetResourceId("IMG_FIRST_UNKNOWN"), 65536);
  // Case matters: a known name in lower case is another name.
  EXPECT_EQ(CSMResourceManager::GetResourceId("btn_continue"), 65538);
  EXPECT_EQ(CSMResourceManager::GetResourceId("BTN_CONTINUE"), 301);
  // An image registered without a name consumes a counter id.
  EXPECT_EQ(NextResourceId(), 65539);
  EXPECT_EQ(CSMResourceManager::GetResourceId(std::string_view("IMG_THIRD_UNKNOWN")), 65540);

  size_t names = ResourceNameToId.size();
  EXPECT_EQ(CSMResourceManager::GetResourceId(""), -1);
  EXPECT_EQ(CSMResourceManager::GetResourceId(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(ResourceNameToId.size(), names);
  EXPECT_EQ(LastResourceId, 65540);

  EXPECT_EQ(GetResourceName(65536), "IMG_FIRST_UNKNOWN");
  EXPECT_EQ(GetResourceName(65539), "") << "the nameless id has no name";
  EXPECT_EQ(GetResourceName(99999), "");
}

TEST_F(ResourceNamesTest, RegisteringTwiceGivesTheSameMaps) {
  auto names = ResourceNameToId;
  auto ids = ResourceIdToName;
  RegisterResourceNames();
  EXPECT_EQ(ResourceNameToId, names);
  EXPECT_EQ(ResourceIdToName, ids);
}

TEST(ResourceNamesWithoutTable, OnlyTheEngineIds) {
  ResetResourceNames();
  RegisterResourceNames();
  EXPECT_EQ(ResourceNameToId.size(), 2u);
  EXPECT_EQ(CSMResourceManager::GetResourceId("IDS_3DHARDWARE_CONFIRM"), 201);
  EXPECT_EQ(CSMResourceManager::GetResourceId("BTN_CONTINUE"), 65536);
  ResetResourceNames();
}

}  // namespace
