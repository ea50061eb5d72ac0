// The first adventures' scenes on the data set: Troll Bridge, the dark and
// the lit cave, the quarter-master's stores and the sea nook. Every name
// their scripts look up is in the data (a table of names per scene, checked
// on the play layer that opened the scene); every visit opens and draws
// through the defaults, and the visits that start with a gathering are
// played to their end by clicks at the drawn pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/screens/scene_music.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"

namespace {

using game_test::OpenVisit;

int32_t Id(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

// What a scene's script looks up, by kind. Objects are scene objects with
// a picture of their own (animate and effect draw it); animations are frame
// processors of the scene's layer; sounds are samples; conversations have
// lines whose faces and voices the layer holds; texts are named texts of
// the adventure texts.
struct SceneNames {
  const char* code;
  int32_t visit;  // 0-based: the visit whose play layer is checked
  std::vector<const char*> objects;
  std::vector<const char*> animations;
  std::vector<const char*> sounds;
  std::vector<const char*> conversations;
  std::vector<const char*> texts;
};

std::vector<const char*> Numbered(const char* prefix, int count, const char* suffix = "") {
  static std::vector<std::string> names;
  names.reserve(1000);
  std::vector<const char*> out;
  for (int n = 1; n <= count; ++n) {
    names.push_back(prefix + std::string(n < 10 ? "0" : "") + std::to_string(n) + suffix);
    out.push_back(names.back().c_str());
  }
  return out;
}

std::vector<const char*> Joined(std::vector<std::vector<const char*>> parts) {
  std::vector<const char*> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<SceneNames>& Tables() {
  static const std::vector<SceneNames> tables = {
      {"TRB",
       0,
       {"TRB_KEY", "TRB_DOOR", "TRB_KEYLOCKOL", "TRB_UNFINISHEDPROJECT", "TRB_ANGRYTROLL", "TRB_HAPPYTROLL"},
       {"TRB_ANI_UNLOCK", "TRB_ANI_OWLOL"},
       {"IDR_OGG_KEYTURN", "IDR_OGG_WINDOW_OPEN_2"},
       {"TRB1_CONVO_1", "TRB1_CONVO_KEY", "TRB1_CONVO_2"},
       {}},
      {"BDD", 1, {}, {}, {"IDR_OGG_LIGHTMATCH"}, {"BDD2_CONVO_INTRO", "BDD3_CONVO_INTRO"}, {}},
      {"BDL",
       1,
       Joined({{"BDL_DOORCLOSED", "BDL_DOOROPEN", "BDL_RABBIT", "BDL_RABBITSHADOW", "BDL_BIRDFEADER",
                "BDL_RUGFLAT", "BDL_RUGCURLED", "BDL_DOGSLEEPING", "BDL_DOGWALKING", "BDL_KEY", "BDL_BINLOCK",
                "BDL_SEEDBIN", "BDL_LIDCLOSED", "BDL_LIDOPEN", "BDL_SEEDSCOOP", "BDL_SCOOPOFSEEDS",
                "BDL_BIRDSEED"},
               Numbered("BDL_SWIFTNEST", 18), Numbered("BDL_NEST", 18, "ADV"), Numbered("BDL_SWIFTFEEDER", 8)}),
       {"BDL_ANI_STOVELIGHTRAYS", "BDL_ANI_UNLOCK_BIN", "BDL_ANI_POUR_SEEDS"},
       {"IDR_OGG_CHINK", "IDR_OGG_MAGICAL_BLOOM", "IDR_OGG_KEYTURN", "IDR_OGG_DRAWER", "IDR_OGG_DOGBARK",
        "IDR_OGG_FLAPPING"},
       {"BDL2_CONVO_BIRDS"},
       {}},
      {"QMA",
       0,
       {"QMA_POTIONCARD", "QMA_QUARTERSTANDING", "QMA_QUARTERSLEEPING", "QMA_LOLLIPOP", "QMA_LILAC10OL",
        "QMA_LILAC10ADV"},
       {"QMA_ANI_PRESENTTEXT1", "QMA_ANI_PRESENTCARD"},
       {"IDR_OGG_MAGICAL_BLOOM"},
       {"QMA1_CONVO_1", "QMA1_CONVO_2", "QMA1_CONVO_3"},
       {}},
      {"SCN",
       1,
       {"SCN_SABER", "SCN_SUBMERSIBLE", "SCN_SEAWEEDTANGLED", "SCN_NEREID01", "SCN_NEREID02", "SCN_MIRRORMASK",
        "SCN_NARCISUSSMIRROR", "SCN_REFLECTION"},
       {"SCN_ANI_SUBMERSIBLE", "SCN_ANI_SEAWEEDCUT", "SCN_ANI_SEAWEEDTANGLED", "SCN_ANI_SABER2",
        "SCN_ANI_NEREIDTRAPPED01", "SCN_ANI_NEREID01", "SCN_ANI_NEREID02", "SCN_ANI_SABER", "SCN_ANI_SABEROL"},
       {"IDR_OGG_SCYTHE2", "IDR_OGG_MAGIC"},
       {"SCN2_CONVO_1"},
       {"SCN_SUBMERSIBLE_SEAWEED"}},
  };
  return tables;
}

// One-shots of the forest's rows that the forest's own include declares as
// the forest scenes' data grows; the rest of every row is checked here.
bool ForestShared(int32_t id) {
  for (const char* name : {"IDR_OGG_BEES", "IDR_OGG_WINDINGRASS", "IDR_OGG_CREAK1", "IDR_OGG_BIRDSCHIRP1",
                           "IDR_OGG_BIRDSCHIRP2"}) {
    if (id == Id(name)) return true;
  }
  return false;
}

class FirstAdventuresData : public game_test::PlayerGameTest {
 protected:
  CGameZandricScreen* Open(const char* code, int32_t visit) {
    CGameZandricScreen* screen = OpenVisit(*game_, FindSceneIndex(code), visit);
    EXPECT_NE(screen, nullptr) << code << " visit " << visit << ": " << game_->DescribeScreens();
    return screen;
  }
};

TEST_F(FirstAdventuresData, EveryNameTheScriptsUseIsInTheScenesData) {
  for (const SceneNames& names : Tables()) {
    SCOPED_TRACE(names.code);
    CGameZandricScreen* screen = Open(names.code, names.visit);
    ASSERT_NE(screen, nullptr);
    CGameZandricLayer& layer = *screen->main_layer_;
    for (const char* object : names.objects) {
      EXPECT_NE(layer.scene()->FindObject(Id(object)), nullptr) << object << " is not in the scene file";
      EXPECT_GT(layer.GetImageInfo(Id(object)).width, 0) << object << " has no picture";
    }
    for (const char* animation : names.animations) {
      auto* effect = dynamic_cast<CSMAnimationEffect*>(layer.FindFrameProcessor(Id(animation)));
      ASSERT_NE(effect, nullptr) << animation << " is not an animation of the layer file";
      // Nothing of it shows before the script plays it, and it ends.
      EXPECT_TRUE(!effect->visible_ || effect->alpha_ == 0) << animation << " shows before it plays";
      EXPECT_FALSE(effect->loop_) << animation << " never ends";
    }
    CSMSoundController& sound = *game_->Manager().SoundController;
    for (const char* sample : names.sounds) EXPECT_TRUE(sound.HasSample(Id(sample))) << sample;
    ASSERT_NE(LoadSceneVisits(*CSMResourceManager::Current()), nullptr);
    for (const char* id : names.conversations) {
      const Conversation* conversation = SceneVisitsCache->FindConversation(id);
      ASSERT_NE(conversation, nullptr) << id;
      EXPECT_FALSE(conversation->lines.empty()) << id;
      for (const ConversationLine& line : conversation->lines) {
        EXPECT_GT(layer.GetImageInfo(line.face_image_id).width, 0) << id << " has a line without a face";
        EXPECT_TRUE(sound.HasStream(line.sound_id)) << id << " has a line without a voice";
        EXPECT_FALSE(line.display.IsEmpty()) << id;
      }
    }
    ASSERT_NE(LoadAdventureText(*CSMResourceManager::Current()), nullptr);
    for (const char* text : names.texts) EXPECT_GT(AdventureTextCache->FindStringIndex(text), 0) << text;
    // The scene's row of music: its ambience and one-shots are streams.
    SceneMusic music = ChooseSceneMusic(FindSceneIndex(names.code), names.visit);
    for (int32_t id : music.ambience) EXPECT_TRUE(sound.HasStream(id)) << LookupResourceName(id).str();
    for (int32_t id : music.one_shots) {
      if (id == 1721 || ForestShared(id)) continue;  // 1721 has no name to declare it by
      EXPECT_TRUE(sound.HasStream(id)) << LookupResourceName(id).str();
    }
  }
}

// Every visit of the five scenes. The visits that begin with a gathering
// end by the defaults alone; the others begin with an adventure, which its
// script plays.
struct Visit {
  const char* code;
  int32_t visit;
  const char* ingredient;  // the gathering the visit begins with, else null
};

TEST_F(FirstAdventuresData, EveryVisitOpensAndTheGatheringsEnd) {
  const Visit visits[] = {
      {"TRB", 0, nullptr},
      {"TRB", 1, "INGREDIENT_CHAMELEON_TAILS"},
      {"BDD", 0, "INGREDIENT_STALACTITE_CRYSTALS"},
      {"BDD", 1, nullptr},
      {"BDD", 2, nullptr},
      {"BDD", 3, "INGREDIENT_BAD_BLOOD"},
      {"BDL", 0, "INGREDIENT_BEAKER"},  // its adventure ends as it starts
      {"BDL", 1, nullptr},
      {"QMA", 0, nullptr},
      {"QMA", 1, "INGREDIENT_GRUGACH_HAMMER"},
      {"QMA", 2, "INGREDIENT_CLOTHES_PINS"},
      {"SCN", 0, "INGREDIENT_MERMAID_HAIR"},
      {"SCN", 1, nullptr},
  };
  for (const Visit& visit : visits) {
    const std::string name = std::string(visit.code) + " visit " + std::to_string(visit.visit + 1);
    SCOPED_TRACE(name);
    const int32_t scene = FindSceneIndex(visit.code);
    ASSERT_NE(LoadSceneVisits(*CSMResourceManager::Current()), nullptr);
    ASSERT_NE(SceneVisitsCache->GetVisit(scene, visit.visit), nullptr) << "the story has no " << name;
    CurrentUser.Progress.Working.InProgressPotion = 0;
    CGameZandricScreen* screen = Open(visit.code, visit.visit);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(CurrentVisitIndex, visit.visit);
    CGameZandricLayer& layer = *screen->main_layer_;
    game_->RunFor(1500);
    game_->SavePicture("scene_" + std::string(visit.code) + "_visit" + std::to_string(visit.visit + 1));
    if (visit.ingredient == nullptr) {
      EXPECT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), kAdventureActivity);
      continue;
    }
    // Every piece of the gathering, clicked where it is drawn.
    std::vector<CCollectionObject*> pieces;
    SceneObjectWalk walk;
    for (CCollectionObject* piece = layer.scene()->FirstCollectionObject(walk); piece != nullptr;
         piece = layer.scene()->NextCollectionObject(walk)) {
      if (piece->IsActive()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 3u);
    for (CCollectionObject* piece : pieces) {
      std::optional<POINT> at = game_test::PointOn(layer, *piece);
      ASSERT_TRUE(at.has_value()) << piece->display_name_.c_str() << " takes no click";
      game_->Click(at->x, at->y);
      game_->Frame();
      game_->RunFor(300);
    }
    ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
    EXPECT_EQ(CurrentUser.Progress.Saved.CompletedVisits.count({scene, visit.visit}), 1u);
    EXPECT_EQ(CurrentUser.Progress.Saved.CollectedIngredients[0].count(FindIngredientIndex(visit.ingredient)), 1u);
  }
}

}  // namespace
