/*
 * Checks how a document of scene visits is read and searched, and how it is loaded through the
 * document cache. Visits are looked up by scene and position, activities by their index within a
 * visit, and conversations by id across the whole document. Most tests read the same fixture file,
 * parsed afresh for each of them, while unusual documents are written inline. The cache test works
 * on in-memory files instead and touches global state, the cached document and the application
 * folder, which it has to reset before it ends.
 */
#include "gamedata/scene/scene_visits.h"

#include <gtest/gtest.h>

#include "gamedata/scene/scene_documents.h"
#include "gamedata/scene/scene_fixtures.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "platform/headless/memory_files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"

namespace {

constexpr int32_t kBMB = 3;

class SceneVisitsTest : public SceneDataTest {
 protected:
  void SetUp() override { visits_ = ReadDocument<CXMLSceneVisits>(SceneFixtureText("fixture_visits.xml")); }

  // Gives null for a missing visit, a missing activity and an activity of another class alike, so
  // a null result does not tell which of them happened.
  template <class T>
  T* Activity(int32_t scene, int32_t visit, int index) const {
    CSceneVisit* found = visits_->GetVisit(scene, visit);
    return found ? dynamic_cast<T*>(found->GetActivity(index)) : nullptr;
  }

  std::unique_ptr<CXMLSceneVisits> visits_;
};

TEST_F(SceneVisitsTest, VisitsByScene) {
  // Two visits of kBMB, one of the lab and one with an unknown scene code, which is still kept.
  EXPECT_EQ(visits_->GetVisitCount(), 4);
  EXPECT_EQ(visits_->GetDefaultConversationDelay(), 0) << "a negative delay is stored as 0";
  // Found by their position in file order, whatever their "Index" says.
  CSceneVisit* first = visits_->GetVisit(kBMB, 0);
  CSceneVisit* second = visits_->GetVisit(kBMB, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The stored index counts from 0, and the two visits stand in the file in the opposite order of
  // their indexes. That is what tells a search by position from one by index.
  EXPECT_EQ(first->visit_index_, 1);
  EXPECT_EQ(second->visit_index_, 0);
  EXPECT_EQ(visits_->GetVisit(kBMB, 2), nullptr);
  EXPECT_EQ(visits_->GetVisit(kBMB, -1), nullptr);
  EXPECT_EQ(visits_->GetVisit(16, 0), nullptr) << "a scene without visits";
  ASSERT_NE(visits_->GetVisit(kLabSceneIndex, 0), nullptr);
  EXPECT_EQ(visits_->GetVisit(kLabSceneIndex, 0)->scene_index_, kLabSceneIndex);
  // An unknown code gives scene 0; a visit without "Index" has index -1.
  const CSceneVisit* unknown = visits_->GetVisits().back().get();
  EXPECT_EQ(unknown->scene_index_, 0);
  EXPECT_EQ(unknown->visit_index_, -1);
  EXPECT_EQ(unknown->GetActivityCount(), 0);
  // The visit does carry index -1 and scene 0, but the argument is a position, and a negative
  // position finds nothing.
  EXPECT_EQ(visits_->GetVisit(0, unknown->visit_index_), nullptr);

  // "Music" adds no activity: the indexes count the activities only.
  EXPECT_EQ(first->GetActivityCount(), 2);
  EXPECT_EQ(first->GetActivity(0)->GetKind(), kHiddenObjectActivity);
  EXPECT_EQ(first->GetActivity(1)->GetKind(), kAdventureActivity);
  EXPECT_EQ(first->GetActivity(2), nullptr);
  EXPECT_EQ(first->GetActivity(-1), nullptr);
  EXPECT_EQ(second->GetActivity(1)->GetKind(), kIngredientCollectionActivity);
}

TEST_F(SceneVisitsTest, ActivitiesAndRewards) {
  // The arguments are scene, position of the visit and index of the activity, so this is the first
  // activity of kBMB's first visit.
  auto* search = Activity<CActivityHiddenObject>(kBMB, 0, 0);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->ingredient_, FindIngredientIndex("INGREDIENT_DANDELIONS"));
  EXPECT_EQ(search->potion_card_, 10);
  EXPECT_EQ(search->potion_, kNoPotion);
  // An unknown potion in progress still says that one is in progress.
  EXPECT_TRUE(search->has_in_progress_potion_);
  EXPECT_EQ(search->in_progress_potion_, kNoPotion);
  ASSERT_EQ(search->required_items_.size(), 2u);
  EXPECT_EQ(search->required_items_[1], "BMB_CUP");
  ASSERT_EQ(search->excluded_items_.size(), 1u);
  EXPECT_EQ(search->excluded_items_[0], "BMB_COMB");
  ASSERT_EQ(search->visible_adventure_items_.size(), 1u);
  EXPECT_FALSE(search->ShowsPotionsInventory());

  auto* adventure = Activity<CActivityAdventure>(kBMB, 0, 1);
  ASSERT_NE(adventure, nullptr);
  EXPECT_FALSE(adventure->ShowsPotionsInventory()) << "the empty text is not \"true\"";
  EXPECT_EQ(adventure->goal_, "Open the door.") << "the last goal counts";
  EXPECT_TRUE(adventure->show_after_initial_conversation_);
  EXPECT_FALSE(adventure->has_in_progress_potion_);
  // An activity that names no ingredient holds kNoIngredient, so the absence can be told from a
  // real table index.
  EXPECT_EQ(adventure->ingredient_, kNoIngredient);

  auto* shown = Activity<CActivityAdventure>(kBMB, 1, 0);
  EXPECT_TRUE(shown->ShowsPotionsInventory());
  EXPECT_EQ(shown->potion_, 2);
  auto* plain = Activity<CActivityAdventure>(kBMB, 1, 2);
  // Together with the empty text above this shows two different rules: a missing attribute counts
  // as true, while one that is present must say "true".
  EXPECT_TRUE(plain->ShowsPotionsInventory()) << "no attribute gives true";
  EXPECT_TRUE(plain->goal_.IsEmpty());

  auto* collection = Activity<CActivityIngredientCollection>(kBMB, 1, 1);
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->sample_object_id_, "BMB_SNAKE_EYES");
  EXPECT_EQ(collection->ingredient_, kNoIngredient);
  EXPECT_EQ(collection->potion_, kNoPotion);
  ASSERT_EQ(collection->visible_adventure_items_.size(), 2u);
  EXPECT_EQ(collection->visible_adventure_items_[1], "BMB_LAMP");

  auto* lab = Activity<CActivityAdventure>(kLabSceneIndex, 0, 0);
  EXPECT_TRUE(lab->has_in_progress_potion_);
  // Index 0 is a potion like the others, so has_in_progress_potion_, not the index, has to be
  // asked whether one is in progress.
  EXPECT_EQ(lab->in_progress_potion_, 0);
}

// Covers the attributes of a line and their defaults, conversations that share an id, and lookups
// that must fail.
TEST_F(SceneVisitsTest, Conversations) {
  // Found by id alone, from any visit.
  const Conversation* intro = visits_->FindConversation("BMB2_CONVO_INTRO");
  ASSERT_NE(intro, nullptr);
  ASSERT_EQ(intro->lines.size(), 2u) << "other children are not lines";
  const ConversationLine& owl = intro->lines[0];
  EXPECT_EQ(owl.x, 10);
  EXPECT_EQ(owl.y, 20);
  EXPECT_EQ(owl.character_id, Id("CHAR_OWL"));
  EXPECT_EQ(owl.face_image_id, Id("FACE_OWL"));
  EXPECT_EQ(owl.sound_id, Id("VO_OWL_1"));
  EXPECT_EQ(owl.display, "Hoo.");
  EXPECT_TRUE(owl.pause);
  EXPECT_FALSE(owl.click_through) << "only \"true\" is true";
  const ConversationLine& mole = intro->lines[1];
  EXPECT_EQ(mole.x, 0) << "a line without a position stands at 0, 0";
  EXPECT_EQ(mole.y, 0);
  // -1 marks a line without a face or a sound, which keeps it apart from the ids of named
  // resources.
  EXPECT_EQ(mole.face_image_id, -1);
  EXPECT_EQ(mole.sound_id, -1);
  EXPECT_FALSE(mole.pause);
  EXPECT_TRUE(mole.click_through);

  const Conversation* lab = visits_->FindConversation("LAB1_CONVO_INTRO");
  ASSERT_NE(lab, nullptr);
  ASSERT_EQ(lab->lines.size(), 1u) << "the later conversation of one id replaces the earlier";
  EXPECT_EQ(lab->lines[0].display, "Welcome to the lab.");
  // Ids are compared with their case, and a null id is answered with null instead of being read.
  EXPECT_EQ(visits_->FindConversation("bmb2_convo_intro"), nullptr);
  EXPECT_EQ(visits_->FindConversation(nullptr), nullptr);

  Conversation added;
  // The values follow the order of the fields: position, character, face, sound, text, pause and
  // click-through. The 5 is therefore the sound id checked below.
  AddConversationLine(added, ConversationLine{1, 2, 3, 4, 5, "x", true, false});
  ASSERT_EQ(added.lines.size(), 1u);
  EXPECT_EQ(added.lines[0].sound_id, 5);
}

TEST_F(SceneVisitsTest, OddDocuments) {
  auto empty = ReadDocument<CXMLSceneVisits>("<SceneVisits DefaultConversationDelay='1500'/>");
  EXPECT_EQ(empty->GetVisitCount(), 0);
  // A positive delay is kept as written, unlike the negative one of the fixture file, which
  // becomes 0.
  EXPECT_EQ(empty->GetDefaultConversationDelay(), 1500);
  EXPECT_EQ(empty->GetVisit(0, 0), nullptr);
  // Another root reads nothing.
  auto other = ReadDocument<CXMLSceneVisits>("<Story><SceneVisit Scene='ADA' Index='1'/></Story>");
  // ReadDocument also expects ReadElement to succeed, so a foreign root is not an error: it leaves
  // an empty document.
  EXPECT_EQ(other->GetVisitCount(), 0);
  // An index at the int limit (counted from 1) saturates before it is made
  // to count from 0.
  auto far = ReadDocument<CXMLSceneVisits>(
      "<SceneVisits><SceneVisit Scene='ADA' Index='-2147483648'/><SceneVisit Scene='ADA' Index='2147483647'/>"
      "</SceneVisits>");
  ASSERT_EQ(far->GetVisitCount(), 2);
  // Taking 1 from the lowest int would overflow and could wrap to a large positive index. Cutting
  // the value to the limit first keeps it negative.
  EXPECT_LT(far->GetVisits()[0]->visit_index_, 0);
  // A conversation of no visit (the map's) is found and makes no visit.
  auto map = ReadDocument<CXMLSceneVisits>(
      "<SceneVisits><Conversation ID='MAP_HINT_NORMAL'><Line Display='Hello.'/></Conversation></SceneVisits>");
  EXPECT_EQ(map->GetVisitCount(), 0);
  const Conversation* hint = map->FindConversation("MAP_HINT_NORMAL");
  ASSERT_NE(hint, nullptr);
  ASSERT_EQ(hint->lines.size(), 1u);
  EXPECT_EQ(hint->lines[0].display, "Hello.");
}

// The story document is loaded once through the document cache.
TEST_F(SceneVisitsTest, LoadedOnceThroughTheCache) {
  platform::MemoryFiles files;
  // Installed after files was made and therefore removed before files is destroyed, so the service
  // does not outlast the object it points to.
  platform::ScopedService<platform::Files> install(&files);
  // The folder is the first part of the path the loader opens, so it has to match the names given
  // to SetFile below.
  AppFolder = "\\game\\";
  RegisterSceneDocuments();
  CSMResourceManager resources(nullptr, nullptr);
  // The pointer is global and would short-cut the load if an earlier test had left a document in
  // it.
  SceneVisitsCache = nullptr;
  EXPECT_EQ(LoadSceneVisits(resources), nullptr) << "no file yet";
  files.SetFile("\\game\\Data\\SceneVisits.xml", "<AdventureText/>");
  // The file now exists and parses, but its root belongs to another document, and the loader
  // reports that as null too.
  EXPECT_EQ(LoadSceneVisits(resources), nullptr) << "another document";
  files.SetFile("\\game\\Data\\SceneVisits.xml",
                "<SceneVisits><SceneVisit Scene='WWS' Index='1'/></SceneVisits>");
  // The wrong document stays cached under the name; a fresh manager reads anew.
  CSMResourceManager fresh(nullptr, nullptr);
  CXMLSceneVisits* loaded = LoadSceneVisits(fresh);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(SceneVisitsCache, loaded);
  EXPECT_EQ(loaded->GetVisit(27, 0)->scene_index_, 27);
  files.SetFile("\\game\\Data\\SceneVisits.xml", "<SceneVisits/>");
  // The file has changed in the meantime, yet the same object comes back: once loaded, the
  // document is not read again.
  EXPECT_EQ(LoadSceneVisits(fresh), loaded);
  // Cleared so that later tests do not start with this test's document.
  SceneVisitsCache = nullptr;
  ResetAppGlobals();
}

}  // namespace
