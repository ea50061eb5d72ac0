// The map's data on the data set: every picture, constant, text, path,
// conversation, face and voice that the map, the transition map and the
// map's effects layer read is there, in the shape their code needs (a
// missing or short one would leave the map stuck or blank).
#include <gtest/gtest.h>

#include <string>

#include "frontend/map/map_layer.h"
#include "frontend/map/map_location_table.h"
#include "frontend/map/story_beats.h"
#include "game_driver.h"
#include "gamedata/app/base_app.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_items.h"

namespace {

using game_test::GameDriver;

// The map table holds its pictures and paths as text names, while the renderer and the layer
// content are asked by number, so names pass through here first.
int Id(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

// Compares ids alone, so a match says nothing about the item's kind; a caller that depends on the
// kind has to check kind_ itself.
bool HasActiveItem(const CSMLayerContent& content, int id) {
  for (const auto& item : content.active_items_) {
    if (item->id_ == id) return true;
  }
  return false;
}

int PointCount(const CSMLayerContent& content, int id) {
  return GetPointArrayCount(content.GetArrayConstant(id, true));
}

// Each test gets a freshly started game of its own. The layers a test inspects are locals of its
// body, so they are destroyed before game_, which belongs to the fixture.
class MapData : public testing::Test {
 protected:
  void SetUp() override {
    // The cache is a global that outlives a test, while the story document it points to goes with
    // the resource manager of the earlier game. Cleared first, it cannot hand that old document to
    // this game.
    SceneVisitsCache = nullptr;
    // A fatal failure here makes the test framework skip the test body, so the tests can use
    // Manager() without checking the start again.
    ASSERT_TRUE(game_.Start());
  }
  CSMScreenManager& Manager() { return game_.Manager(); }
  GameDriver game_;
};

TEST_F(MapData, TheMapHoldsWhatItsLayerReads) {
  CSMLayer map("Data\\Map.xml");
  ASSERT_NE(map.content_, nullptr);
  // A reference into the layer, so map has to stay in scope as long as content is read.
  const CSMLayerContent& content = *map.content_;
  // Only the presence of these single points is checked; their coordinates are free to change.
  for (int id : {rid::POINT_MAP_GNOME, rid::POINT_MAP_BOWL, rid::POINT_MAP_INGREDIENTS_ORIGIN, rid::POINT_MAP_SCLFILL,
                 rid::POINT_MAP_BOOK_OPEN, rid::POINT_MAP_BOOK_CLOSED, rid::POINT_MAP_CC_HEADER}) {
    EXPECT_TRUE(content.HasConstant(id)) << LookupResourceName(id);
  }
  // These arrays run parallel to the map table, one point per entry. The comparison is for
  // equality, so a surplus point fails just as a missing one does.
  for (int id : {rid::POINTARRAY_MAP_LOCATIONS_BW, rid::POINTARRAY_MAP_LOCATIONS_COLOR, rid::POINTARRAY_MAP_SCROLLS,
                 rid::POINTARRAY_INGREDIENT_LOCATION_OFFSETS}) {
    EXPECT_EQ(PointCount(content, id), map_table::kEntryCount) << LookupResourceName(id);
  }
  // Every path has ten points; the bugs roll on them from the second to the
  // ninth.
  for (const map_table::Entry& entry : map_table::kEntries) {
    EXPECT_EQ(PointCount(content, Id(entry.path)), 10) << entry.path;
    EXPECT_NE(Manager().Renderer->GetImage(Id(entry.bw_image)), nullptr) << entry.bw_image;
    EXPECT_NE(Manager().Renderer->GetImage(Id(entry.colour_image)), nullptr) << entry.colour_image;
  }
  // The bowl's paths are reached by counting up from the first id, so their ids must stay
  // consecutive: k = 2 asks for the id two above POINTARRAY_PATH_BOWL01. The number printed on
  // failure is this zero-based k.
  for (int k = 0; k < CMapLayer::kMoverCount; ++k) EXPECT_EQ(PointCount(content, rid::POINTARRAY_PATH_BOWL01 + k), 10) << k;
  for (int id : {rid::IMG_MAP_SCROLL, rid::IMG_MAP_HEADER_SCROLL, rid::IMG_MAP_GNOME, rid::IMG_MAP_BOOK_OPEN,
                 rid::IMG_MAP_BOOK_CLOSED, rid::IMG_MAP_INGREDIENT_SCROLL, rid::IMG_MAP_INGREDIENT_SCROLL_SHADOW,
                 rid::IMG_FOUND_LINE, rid::IMG_BUG_BOWL, rid::IMG_BUG_BOWL_FULL, rid::IMG_BUG_BOWL_LID,
                 rid::IMG_BUG_BOWL_ANI_FINAL, rid::IMG_BUG_FULL, rid::IMG_BUG_BALL1, rid::IMG_BUG_BALL2,
                 rid::IMG_BUG_BALL3, rid::IMG_BUG_BALL4, rid::IMG_MAP_RSMBW01, rid::IMG_MAP_RSMBW02,
                 rid::IMG_MAP_RSMBW03}) {
    EXPECT_NE(Manager().Renderer->GetImage(id), nullptr) << LookupResourceName(id);
  }
  EXPECT_TRUE(HasActiveItem(content, rid::ANI_BUG_BOWL_SPILL));
  EXPECT_TRUE(Manager().SoundController->HasSample(rid::IDR_OGG_LOCATION_ZOOM));
  EXPECT_TRUE(Manager().SoundController->HasSample(rid::IDR_OGG_BUG_DROP));
  // The names: of the 28 places by scene index, of the 64 ingredients.
  const CSMLayerConstantValue* places = content.GetArrayConstant(rid::STRING_LOCATION_NAMES, true);
  for (int location = 0; location < 28; ++location) {
    const char* name = GetStringArrayEntry(places, location);
    // Fatal, because the next check reads the first character through this pointer.
    ASSERT_NE(name, nullptr) << location;
    EXPECT_NE(name[0], 0) << location;
  }
  // Valid indexes are 0 to 27, so nothing may stand at 28; this catches a surplus name that the
  // loop above would not notice.
  EXPECT_EQ(GetStringArrayEntry(places, 28), nullptr);
  const CSMLayerConstantValue* ingredients = content.GetArrayConstant(rid::STRING_POTION_INGREDIENT_NAMES, true);
  // Unlike the places, an ingredient's name only has to exist: an empty one passes, and entries
  // beyond kIngredientCount are not looked at.
  for (int ingredient = 0; ingredient < kIngredientCount; ++ingredient)
    EXPECT_NE(GetStringArrayEntry(ingredients, ingredient), nullptr) << ingredient;
  EXPECT_NE(content.GetStringConstant(rid::STRING_LOCATION_CC_HEADER, true), nullptr);
}

TEST_F(MapData, EveryMapConversationIsThereWithItsFacesAndVoices) {
  CSMLayer map("Data\\Map.xml");  // the faces and voices
  CXMLSceneVisits* visits = LoadSceneVisits(*Manager().ResourceManager);
  ASSERT_NE(visits, nullptr);
  // The loop below takes one conversation from each beat, so others are listed by hand. Beat 16,
  // for example, opens with SCL3_CONVO_MAP_PRE1 and has SCL3_CONVO_MAP_PRE2 follow the bugs, and a
  // click on the gnome starts MAP_HINT_NORMAL.
  std::vector<std::string> ids = {"SCL3_CONVO_MAP_PRE2", "MAP_HINT_INTRO", "MAP_HINT_NORMAL"};
  // Beats count from 1 up to and including kStoryBeatCount; 0 stands for no beat.
  for (int32_t beat = 1; beat <= story::kStoryBeatCount; ++beat) {
    // A beat told by the bowl alone has a null conversation and must be skipped, since a
    // std::string cannot be built from null.
    if (const char* id = story::GetStoryBeat(beat).conversation) ids.push_back(id);
  }
  for (const std::string& id : ids) {
    const Conversation* conversation = visits->FindConversation(id.c_str());
    // Fatal because the lines are read next; the first missing conversation therefore ends the
    // test and leaves the later ids unchecked.
    ASSERT_NE(conversation, nullptr) << id;
    // Without this, a conversation with no lines would pass, as the loop below would have nothing
    // to check.
    EXPECT_FALSE(conversation->lines.empty()) << id;
    for (const ConversationLine& line : conversation->lines) {
      // Nothing on the map resumes a pausing line.
      EXPECT_FALSE(line.pause) << id;
      EXPECT_FALSE(line.display.IsEmpty()) << id;
      EXPECT_NE(Manager().Renderer->GetImage(line.face_image_id), nullptr) << id;
      // Voices are looked up as streams, whereas the map's sound effects in the other tests are
      // looked up as samples.
      EXPECT_TRUE(Manager().SoundController->HasStream(line.sound_id)) << id;
    }
  }
}

TEST_F(MapData, TheTransitionMapAndTheMapsEffectsHoldTheirItems) {
  CSMLayer transition("Data\\TransitionGameMap.xml");
  ASSERT_NE(transition.content_, nullptr);
  const CSMLayerContent& content = *transition.content_;
  for (int id : {rid::ANI_ACQUIRED_INGREDIENT_REVEAL, rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL,
                 rid::PE_INGREDIENT_TO_LAB, rid::PE_INGREDIENT_TO_LAB2}) {
    EXPECT_TRUE(HasActiveItem(content, id)) << LookupResourceName(id);
  }
  // The engines end (their end tells the map an ingredient arrived).
  for (const auto& item : content.active_items_) {
    // The cast below is valid only for particle engines, so items of other kinds are passed over.
    if (item->kind_ != kItemParticleEngine) continue;
    EXPECT_GT(static_cast<const CSMLayerItemParticleEngine&>(*item).life_, 0) << LookupResourceName(item->id_);
  }
  // Receives the key frame count of each sequence in turn, so each check has to follow its own
  // call.
  int frames = 0;
  transition.GetAnimationSequence(rid::AS_ACQUIRED_INGREDIENT_TO_SCROLL, frames);
  // The target is read at index 2, so two frames are too few, while extra frames do no harm.
  EXPECT_GE(frames, 3) << "the third key frame is the flight's target";
  transition.GetAnimationSequence(rid::AS_ACQUIRED_INGREDIENT_NAME_FADEOUT, frames);
  EXPECT_GE(frames, 2);
  EXPECT_TRUE(Manager().SoundController->HasSample(rid::IDR_OGG_INGREDIENT_ACQUIRED));
  EXPECT_TRUE(Manager().SoundController->HasSample(rid::IDR_OGG_INGREDIENT_COLLECTED));

  CSMLayer effects("Data\\Adventures\\EffectsMap.xml");
  ASSERT_NE(effects.content_, nullptr);
  for (int id : {rid::ANI_CONVERSATION_POPUP, rid::ANI_CONVERSATION_REMINDER}) {
    EXPECT_TRUE(HasActiveItem(*effects.content_, id)) << LookupResourceName(id);
  }
  for (int id : {rid::IMG_CONVERSATION_FRAME_MAP, rid::IMG_CONVERSATION_FRAME_SCREEN}) {
    EXPECT_NE(Manager().Renderer->GetImage(id), nullptr) << LookupResourceName(id);
  }
}

}  // namespace
