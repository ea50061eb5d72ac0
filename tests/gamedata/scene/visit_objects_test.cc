#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_fixtures.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/scene/zandric_scene.h"
#include "platform/numbers.h"

namespace {

// One scene: thirteen choosable hidden objects in its first visit (twelve
// alone and a group of shells in three pieces), nameless scenery, two
// objects of the second visit, adventure items and the bonus item. The list
// runs from the last object of the file to the first.
constexpr char kScene[] = R"(<Adventure>
  <Object ID="V_KEY" Display="Key" ActiveVisit="1"/>
  <Object ID="V_CUP" Display="Cup" ActiveVisit="1"/>
  <Object ID="V_COMB" Display="Comb" ActiveVisit="1"/>
  <Object ID="V_QUILL" Display="Quill" ActiveVisit="1"/>
  <Object ID="V_BELL" Display="Bell" ActiveVisit="1"/>
  <Object ID="V_SPOON" Display="Spoon" ActiveVisit="1"/>
  <Object ID="V_MASK" Display="Mask" ActiveVisit="1"/>
  <Object ID="V_RING" Display="Ring" ActiveVisit="1"/>
  <Object ID="V_FAN" Display="Fan" ActiveVisit="1"/>
  <Object ID="V_CANDLE" Display="Candle" ActiveVisit="1"/>
  <Object ID="V_BUTTON" Display="Button" ActiveVisit="1"/>
  <Object ID="V_THIMBLE" Display="Thimble" ActiveVisit="1"/>
  <Object ID="V_SHELLS" Display="Shells" ActiveVisit="1" Group="1"/>
  <Object ID="V_SHELL2" Display="Shells" ActiveVisit="1" Group="2"/>
  <Object ID="V_SHELL3" Display="Shells" ActiveVisit="1" Group="2"/>
  <Object ID="V_ROCK" ActiveVisit="1"/>
  <Object ID="V_HAT" Display="Hat" ActiveVisit="2"/>
  <Object ID="V_STATUE" Display="Statue" ActiveVisit="2" Keep="true"/>
  <Object Type="ADVENTURE" ID="V_DOOR" State="ACTIVE" ActiveVisit="1"/>
  <Object Type="ADVENTURE" ID="V_LAMP" State="ACTIVE_MASK" ActiveVisit="2"/>
  <Object Type="ADVENTURE" ID="V_CHEST" State="INACTIVE"/>
  <Object Type="BONUS" ID="BONUS_ITEM"/>
</Adventure>)";

constexpr char kVisits[] = R"(<SceneVisits>
  <SceneVisit Scene="ADA" Index="1">
    <HiddenObject><VisibleAdventureItem ID="V_LAMP"/></HiddenObject>
    <Adventure/>
    <IngredientCollection><VisibleAdventureItem ID="V_CHEST"/></IngredientCollection>
  </SceneVisit>
  <SceneVisit Scene="ADA" Index="2"/>
</SceneVisits>)";

// The hidden objects of the first visit from the head of the list.
const std::vector<std::string> kForwardOrder = {"V_SHELL3", "V_SHELL2", "V_SHELLS", "V_THIMBLE", "V_BUTTON",
                                                "V_CANDLE", "V_FAN",    "V_RING",   "V_MASK",    "V_SPOON",
                                                "V_BELL",   "V_QUILL",  "V_COMB",   "V_CUP",     "V_KEY"};

class VisitObjectsTest : public SceneDataTest {
 protected:
  void SetUp() override {
    scene_ = ReadDocument<CXMLZandricScene>(kScene);
    visits_ = ReadDocument<CXMLSceneVisits>(kVisits);
    SceneVisitsCache = visits_.get();
    CurrentUser = CUserData();
    CurrentUser.Reset(0);
    CurrentSceneIndex = 0;
    CurrentVisitIndex = 0;
    CurrentActivityIndex = 0;
    platform::SeedRand(7);
  }
  void TearDown() override {
    SceneVisitsCache = nullptr;
    CurrentUser = CUserData();
    SceneDataTest::TearDown();
  }

  CGameBaseObject* Find(const std::string& name) const { return scene_->FindObject(Id(name.c_str())); }
  CCollectionObject* Hidden(const std::string& name) const { return static_cast<CCollectionObject*>(Find(name)); }
  int32_t State(const char* name) const { return static_cast<CAdventureObject*>(Find(name))->state_; }
  // The object's number among the scene's hidden objects, from the head.
  int32_t Position(const std::string& name) const {
    SceneObjectWalk walk;
    int32_t position = 0;
    for (auto* object = scene_->FirstCollectionObject(walk); object;
         object = scene_->NextCollectionObject(walk), ++position) {
      if (object == Find(name)) return position;
    }
    return -1;
  }
  std::vector<int32_t> Ids(std::initializer_list<const char*> names) const {
    std::vector<int32_t> ids;
    for (const char* name : names) ids.push_back(Id(name));
    return ids;
  }
  // The names of the handed-out entries, and how many there are.
  std::vector<std::string> Select(const std::vector<int32_t>& required, const std::vector<int32_t>& excluded,
                                  int32_t visit = 0) {
    std::array<CGameBaseObject*, kFindListSize> out;
    out.fill(Find("V_DOOR"));
    int count = scene_->SelectVisitObjects(0, visit, required, excluded, out);
    std::vector<std::string> names;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i] != nullptr, static_cast<int>(i) < count) << i;
      if (out[i] != nullptr) names.push_back(GetResourceName(out[i]->id_));
    }
    return names;
  }
  std::vector<std::string> ActiveHidden() const {
    std::vector<std::string> names;
    SceneObjectWalk walk;
    for (auto* object = scene_->FirstCollectionObject(walk); object; object = scene_->NextCollectionObject(walk))
      if (object->active_) names.push_back(GetResourceName(object->id_));
    return names;
  }
  static bool Holds(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  std::unique_ptr<CXMLZandricScene> scene_;
  std::unique_ptr<CXMLSceneVisits> visits_;
};

TEST_F(VisitObjectsTest, ResetBeforeEachActivity) {
  auto* bonus = static_cast<CBonusObject*>(Find("BONUS_ITEM"));
  auto check_hidden_objects = [&] {
    for (const std::string& name : kForwardOrder) {
      EXPECT_TRUE(Hidden(name)->visible_) << name;
      EXPECT_FALSE(Hidden(name)->active_) << name;
    }
    EXPECT_TRUE(Hidden("V_ROCK")->visible_) << "nameless scenery";
    EXPECT_TRUE(Hidden("V_STATUE")->visible_) << "kept";
    EXPECT_FALSE(Hidden("V_HAT")->visible_) << "another visit's";
  };

  // The search of the first activity: only its adventure item stays, and
  // the bonus item goes.
  Hidden("V_KEY")->active_ = true;
  Hidden("V_KEY")->visible_ = false;
  bonus->visible_ = true;
  scene_->ResetVisitObjects();
  check_hidden_objects();
  EXPECT_EQ(State("V_LAMP"), kStateVisible);
  EXPECT_EQ(State("V_DOOR"), kStateNotInScene);
  EXPECT_EQ(State("V_CHEST"), kStateNotInScene);
  EXPECT_FALSE(bonus->visible_);

  // An adventure keeps its items' states, and later activities the bonus.
  CurrentActivityIndex = 1;
  static_cast<CAdventureObject*>(Find("V_DOOR"))->state_ = kStateInactive;
  bonus->visible_ = true;
  scene_->ResetVisitObjects();
  check_hidden_objects();
  EXPECT_EQ(State("V_DOOR"), kStateInactive);
  EXPECT_EQ(State("V_LAMP"), kStateVisible);
  EXPECT_TRUE(bonus->visible_);

  CurrentActivityIndex = 2;
  scene_->ResetVisitObjects();
  EXPECT_EQ(State("V_CHEST"), kStateVisible);
  EXPECT_EQ(State("V_LAMP"), kStateNotInScene);
  EXPECT_TRUE(bonus->visible_);

  // A place without a visit in the story: the items stay as they are.
  CurrentSceneIndex = 5;
  CurrentActivityIndex = 0;
  scene_->ResetVisitObjects();
  EXPECT_EQ(State("V_CHEST"), kStateVisible);
  EXPECT_FALSE(bonus->visible_);
}

// The classic shuffle on the engine's numbers, as the game was tuned with.
void ReferenceShuffle(std::vector<std::string>& items) {
  for (size_t i = 1; i < items.size(); ++i) std::swap(items[i], items[platform::Rand() % (i + 1)]);
}

TEST_F(VisitObjectsTest, AFreshPlayersFindListInItsExactOrder) {
  for (uint32_t seed : {7u, 2024u, 99u}) {
    platform::SeedRand(seed);
    std::vector<std::string> candidates = kForwardOrder;
    ReferenceShuffle(candidates);
    std::vector<std::string> expected;
    for (const std::string& name : candidates) {
      if (expected.size() < 12 && name != "V_SHELL2" && name != "V_SHELL3") expected.push_back(name);
    }
    ReferenceShuffle(expected);

    platform::SeedRand(seed);
    std::vector<std::string> chosen = Select({}, {});
    EXPECT_EQ(chosen, expected) << "seed " << seed;
    // A chosen group fills one entry while all its pieces are asked for.
    bool shells = Holds(chosen, "V_SHELLS");
    EXPECT_EQ(Hidden("V_SHELL2")->active_, shells);
    EXPECT_EQ(Hidden("V_SHELL3")->active_, shells);
    EXPECT_EQ(ActiveHidden().size(), shells ? 14u : 12u);
    if (shells) {
      EXPECT_EQ(Hidden("V_SHELLS")->next_in_group_, Hidden("V_SHELL3"));
      EXPECT_EQ(Hidden("V_SHELL3")->next_in_group_, Hidden("V_SHELL2"));
    }
  }
}

TEST_F(VisitObjectsTest, EarlierChoicesAndExclusionsGiveWayOnlyToTheFillUp) {
  // Key was asked for by the scene's first visit, a cup in some other
  // scene; the comb is excluded. Ten fresh entries are left, so the fill-up
  // takes the first two others from the head of the list: comb and cup.
  CurrentUser.UsedObjectSets[0][0] = {Position("V_KEY")};
  CurrentUser.UsedObjectNames = {"Cup"};
  std::vector<std::string> chosen = Select({}, Ids({"V_COMB"}), 1);
  EXPECT_EQ(chosen.size(), 12u);
  EXPECT_TRUE(Holds(chosen, "V_COMB"));
  EXPECT_TRUE(Holds(chosen, "V_CUP"));
  EXPECT_FALSE(Holds(chosen, "V_KEY"));
  EXPECT_TRUE(Holds(chosen, "V_SHELLS"));

  // With twelve fresh objects left, the excluded or used one never comes.
  CurrentUser.UsedObjectSets[0][0].clear();
  for (int round = 0; round < 20; ++round) {
    EXPECT_FALSE(Holds(Select({}, {}, 1), "V_CUP"));
  }
  CurrentUser.UsedObjectNames.clear();
  for (int round = 0; round < 20; ++round) {
    EXPECT_FALSE(Holds(Select({}, Ids({"V_COMB"}), 1), "V_COMB"));
  }
  // The records of the visit being chosen and of later ones do not count:
  // with the cup used, exactly twelve candidates remain, ring and fan among
  // them.
  CurrentUser.UsedObjectSets[0][1] = {Position("V_RING")};
  CurrentUser.UsedObjectSets[0][2] = {Position("V_FAN")};
  CurrentUser.UsedObjectNames = {"Cup"};
  chosen = Select({}, {}, 1);
  EXPECT_TRUE(Holds(chosen, "V_RING") && Holds(chosen, "V_FAN"));
  EXPECT_FALSE(Holds(chosen, "V_CUP"));
}

TEST_F(VisitObjectsTest, RequiredObjectsComeFirstAndAlways) {
  CurrentUser.UsedObjectSets[0][0] = {Position("V_KEY")};
  CurrentUser.UsedObjectNames = {"Key"};
  std::vector<std::string> chosen = Select(Ids({"V_KEY", "V_SHELL2", "NO_SUCH_OBJECT"}), {}, 1);
  EXPECT_EQ(chosen.size(), 12u);
  EXPECT_TRUE(Holds(chosen, "V_KEY")) << "required, though asked for before";
  EXPECT_TRUE(Holds(chosen, "V_SHELL2"));
  EXPECT_TRUE(Hidden("V_SHELL2")->active_);

  // More required objects than the list holds: all asked for, twelve shown.
  std::vector<int32_t> thirteen;
  for (const std::string& name : kForwardOrder) {
    if (name != "V_SHELL2" && name != "V_SHELL3") thirteen.push_back(Id(name.c_str()));
  }
  chosen = Select(thirteen, {});
  EXPECT_EQ(chosen.size(), 12u);
  EXPECT_EQ(ActiveHidden().size(), 13u);
  EXPECT_FALSE(Hidden("V_SHELL2")->active_) << "a required leader keeps its chain as it is";
}

TEST_F(VisitObjectsTest, AVisitWithTooFewObjectsHandsOutFewer) {
  CurrentVisitIndex = 1;
  std::vector<std::string> chosen = Select({}, {}, 1);
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, (std::vector<std::string>{"V_HAT", "V_STATUE"}));
}

TEST_F(VisitObjectsTest, RecordingTheChoice) {
  // Two objects asked for elsewhere leave eleven fresh entries, so the
  // shells are chosen, and one more comes through the fill-up.
  CurrentUser.UsedObjectNames = {"Key", "Cup"};
  std::vector<std::string> chosen = Select({}, {});
  ASSERT_TRUE(Holds(chosen, "V_SHELLS"));
  scene_->RecordActiveObjects(0, 0);
  std::set<int32_t> positions;
  for (const std::string& name : ActiveHidden()) positions.insert(Position(name));
  EXPECT_EQ(positions.size(), 14u) << "the shells' pieces are recorded with their leader";
  EXPECT_EQ(CurrentUser.UsedObjectSets[0][0], positions);
  EXPECT_EQ(CurrentUser.UsedObjectNames.count("Shells"), 1u);
  EXPECT_EQ(CurrentUser.UsedObjectNames.size(), 13u) << "one name per entry, the group's shared, and Key";

  // Choosing again replaces the visit's positions and adds names.
  CurrentUser.UsedObjectNames.insert("From another scene");
  Select({}, {});
  scene_->RecordActiveObjects(0, 0);
  EXPECT_LE(CurrentUser.UsedObjectSets[0][0].size(), 14u);
  EXPECT_TRUE(CurrentUser.UsedObjectNames.count("From another scene"));

  // Places without a record write nothing.
  CUserData before = CurrentUser;
  for (auto [scene, visit] : {std::pair{29, 0}, {28, 0}, {-1, 0}, {0, 4}, {0, -1}, {27, 16}})
    scene_->RecordActiveObjects(scene, visit);
  EXPECT_EQ(CurrentUser.UsedObjectNames, before.UsedObjectNames);
  for (int scene = 0; scene < kSceneCount; ++scene) {
    for (int visit = 0; visit < story::kRecordedVisits; ++visit)
      EXPECT_EQ(CurrentUser.UsedObjectSets[scene][visit], before.UsedObjectSets[scene][visit]);
  }
  // And a search of such a place still chooses.
  std::array<CGameBaseObject*, kFindListSize> out;
  EXPECT_EQ(scene_->SelectVisitObjects(29, 7, {}, {}, out), 12);
}

TEST_F(VisitObjectsTest, IngredientCollectionAndTheLab) {
  // Every object of the visit counts: the pieces and the scenery too.
  CurrentActivityIndex = 2;
  EXPECT_EQ(scene_->ActivateVisitObjects(), 16);
  EXPECT_EQ(State("V_CHEST"), kStateVisible) << "set up as the activity says first";
  EXPECT_EQ(ActiveHidden().size(), 16u);
  EXPECT_FALSE(Hidden("V_HAT")->active_ || Hidden("V_STATUE")->active_);
  EXPECT_EQ(Hidden("V_SHELLS")->next_in_group_, Hidden("V_SHELL3"));

  scene_->SetVisitObjectsVisible(false);
  EXPECT_FALSE(Hidden("V_KEY")->visible_ || Hidden("V_ROCK")->visible_);
  EXPECT_TRUE(Hidden("V_STATUE")->visible_);
  scene_->SetVisitObjectsVisible(true);
  EXPECT_TRUE(Hidden("V_KEY")->visible_);

  scene_->ResetAdventureObjectStates();
  scene_->ShowAdventureObjectsUpToVisit();
  EXPECT_EQ(State("V_DOOR"), kStateVisible);
  EXPECT_EQ(State("V_LAMP"), kStateActiveMask);
  EXPECT_EQ(State("V_CHEST"), kStateInactive) << "no visit of its own";
  CurrentVisitIndex = 1;
  scene_->ShowAdventureObjectsUpToVisit();
  EXPECT_EQ(State("V_LAMP"), kStateVisible);
  EXPECT_EQ(State("V_CHEST"), kStateInactive);
}

TEST_F(VisitObjectsTest, TheCurrentActivity) {
  struct Case {
    int32_t scene, visit, activity;
    int kind;  // -1: none
  } cases[] = {
      {0, 0, 0, kHiddenObjectActivity}, {0, 0, 1, kAdventureActivity},
      {0, 0, 2, kIngredientCollectionActivity},
      {0, 0, 3, kIngredientCollectionActivity},  // the count itself: the last one
      {0, 0, 9, kIngredientCollectionActivity},  // past the end: the last one
      {0, 1, 0, -1},                             // a visit without activities
      {0, 2, 0, -1},                             {3, 0, 0, -1},
  };
  for (const Case& c : cases) {
    CurrentSceneIndex = c.scene;
    CurrentVisitIndex = c.visit;
    CurrentActivityIndex = c.activity;
    CActivityBase* activity = CurrentUser.GetCurrentActivity();
    EXPECT_EQ(activity ? activity->GetKind() : -1, c.kind) << c.scene << " " << c.visit << " " << c.activity;
  }

  CurrentSceneIndex = 0;
  CurrentVisitIndex = 0;
  CurrentActivityIndex = 1;
  EXPECT_TRUE(CurrentUser.AdvanceActivity());
  EXPECT_EQ(CurrentActivityIndex, 2);
  EXPECT_FALSE(CurrentUser.AdvanceActivity());
  EXPECT_EQ(CurrentActivityIndex, 2);
  CurrentVisitIndex = 1;
  CurrentActivityIndex = 0;
  EXPECT_FALSE(CurrentUser.AdvanceActivity());

  // Without the story's document (and no engine to load it) there is none.
  SceneVisitsCache = nullptr;
  EXPECT_EQ(CurrentUser.GetCurrentActivity(), nullptr);
}

}  // namespace
