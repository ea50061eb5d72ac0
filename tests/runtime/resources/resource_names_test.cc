#include "runtime/resources/resource_names.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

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

// The lookups go through a hash index beside the maps; a plain map and the
// counter are the model it must agree with, name for name and id for id.
TEST_F(ResourceNamesTest, IdsFollowTheNameMapAndTheCounterOrder) {
  std::map<std::string, int32_t> model = ResourceNameToId;
  int32_t counter = LastResourceId;
  std::mt19937 random(112);
  // Short and long names, shared beginnings and endings, names of the table
  // and the same letters in other case.
  std::vector<std::string> pool = {"BTN_CONTINUE",
                                   "btn_continue",
                                   "A",
                                   "a",
                                   "AB",
                                   "IMG_1",
                                   "IMG_12",
                                   "IMG_123",
                                   "TEXT_1234",
                                   "IMG_123456789",
                                   "IMG_1234567890123456",
                                   "X_IMG_123",
                                   "IMG_123_X",
                                   "IDS_3DHARDWARE_CONFIRM",
                                   "IDR_OGG_BUBBLES2",
                                   "\xC4NGEL",
                                   "\xE4ngel"};
  for (int i = 0; i < 3000; ++i)
    pool.push_back("NAME_" + std::to_string(random() % 5000) + std::string(i % 17, 'z'));
  for (int n = 0; n < 20000; ++n) {
    const int action = static_cast<int>(random() % 100);
    const std::string& name = pool[random() % pool.size()];
    if (action < 90) {
      auto known = model.find(name);
      const int32_t expected = known != model.end() ? known->second : (model[name] = ++counter);
      ASSERT_EQ(CSMResourceManager::GetResourceId(name), expected) << name;
    } else if (action < 95) {
      // An image registered without a name takes a counter id.
      ASSERT_EQ(NextResourceId(), ++counter);
    } else {
      const int32_t id = static_cast<int32_t>(random() % 70000);
      RegisterResourceName(id, name);
      model[name] = id;
    }
  }
  EXPECT_EQ(ResourceNameToId, model);
  EXPECT_EQ(LastResourceId, counter);
}

TEST_F(ResourceNamesTest, NamesAddedToTheMapDirectlyAreFound) {
  ResourceNameToId["IMG_PUT_IN_BY_HAND"] = 4242;
  EXPECT_EQ(CSMResourceManager::GetResourceId("IMG_PUT_IN_BY_HAND"), 4242);
  ResourceNameToId.erase("BTN_CONTINUE");
  EXPECT_EQ(CSMResourceManager::GetResourceId("BTN_CONTINUE"), 65536) << "a name gone from the map is new";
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
