// The lab visits whose ingredients tint the kettle's water, on the data set:
// the Rose-Colored Glasses (the sixth ingredient makes the rose water, the
// reading glasses dipped into it make the potion) and the last potion, the
// Twitterpated Dragon (the fifth makes the twitterpated water, the rabbit's
// foot bathes a bunny in it and the click on the bunny makes the potion).
// Played by clicks at drawn pixels, in several orders.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "lab/visits/lab_visits.h"
#include "lab_visit_walk.h"

namespace {


const char* const kDragonTints[] = {"P15_DANDELIONWATER", "P15_PASSIONFRUITWATER", "P15_DRAGONSBREATHWATER",
                                    "P15_ANGELICAWATER", "P15_PRIMROSEWATER"};

// An ingredient that goes into the water, with the tint it shows and how
// long after its drop the tint comes.
struct Ingredient {
  int32_t index;
  const char* tint;
  int tint_after_ms = 0;
};

class KettleLab : public game_test::LabVisitWalk {
 protected:
  int TintsShown(std::span<const char* const> tints) {
    int shown = 0;
    for (const char* tint : tints) shown += State(tint) == kStateVisible;
    return shown;
  }
  // Into the kettle one by one: each counts, and until the last the water
  // has the colour of the one put in last (one whose tint comes later
  // counts when it shows).
  void Brew(const std::vector<Ingredient>& order, std::span<const char* const> tints, const char* count,
            int all) {
    int counted = Lab().GetScriptVar(count);
    for (const Ingredient& ingredient : order) {
      SCOPED_TRACE(ingredient.tint);
      IntoTheKettle(ingredient.index);
      EXPECT_EQ(State(CGameLabLayer::GetIngredientCursorName(ingredient.index)), kStateUsedUp);
      game_->RunFor(ingredient.tint_after_ms);
      EXPECT_EQ(Lab().GetScriptVar(count), ++counted);
      if (counted < all) {
        EXPECT_EQ(State(ingredient.tint), kStateVisible);
        EXPECT_EQ(TintsShown(tints), 1);
      }
      game_->RunFor(400);
    }
  }
};

// ---- The Twitterpated Dragon -------------------------------------------------------

constexpr int32_t kDragonVisit = 15;
constexpr int32_t kDragonPotion = 13;
constexpr int32_t kRabbitFoot = 45;
constexpr Ingredient kDragonBreath{20, "P15_DRAGONSBREATHWATER"};
constexpr Ingredient kPassionFruit{42, "P15_PASSIONFRUITWATER"};
constexpr Ingredient kPrimrose{44, "P15_PRIMROSEWATER"};
constexpr Ingredient kDandelions{18, "P15_DANDELIONWATER"};
constexpr Ingredient kAngelica{0, "P15_ANGELICAWATER"};

struct DragonCase {
  const char* name;
  std::vector<Ingredient> order;
  // The rabbit's foot tried after this many, before the water is ready:
  // the potion is spoiled and brewed again. -1 for never.
  int bunny_early_after;
};

class DragonWalk : public KettleLab, public ::testing::WithParamInterface<DragonCase> {};

TEST_P(DragonWalk, TheBunnyBathesAndThePotionIsMade) {
  const DragonCase& c = GetParam();
  Open(kDragonVisit, kDragonPotion);
  // The four gathered for it fly to the shelf; the other two stand there.
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{42, 44, 18, 45}));
  ArriveAtTheShelf();
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  if (c.bunny_early_after >= 0) {
    Brew({c.order.begin(), c.order.begin() + c.bunny_early_after}, kDragonTints, "P15_CAULDRONITEMS", 5);
    IntoTheKettle(kRabbitFoot);
    // Spoiled: the water is clear again, the count gone, the jars back.
    EXPECT_EQ(Lab().GetScriptVar("P15_CAULDRONITEMS"), 0);
    EXPECT_EQ(TintsShown(kDragonTints), 0);
    EXPECT_EQ(State("LAB_POT"), kStateActive);
    DismissTheSpoiledHint("lab16_spoiled");
  }
  Brew(c.order, kDragonTints, "P15_CAULDRONITEMS", 5);
  EXPECT_EQ(TintsShown(kDragonTints), 0);
  EXPECT_EQ(State("P15_TWITTERPATEDWATER"), kStateVisible);
  game_->RunFor(1200);
  game_->SavePicture(std::string("lab16_twitterpated_water_") + c.name);

  IntoTheKettle(kRabbitFoot);
  EXPECT_EQ(State(CGameLabLayer::GetIngredientCursorName(kRabbitFoot)), kStateUsedUp);
  EXPECT_EQ(State("LAB_POT"), kStateVisible);
  // The bunny takes no click until its bath is over.
  EXPECT_EQ(State("P15_TUBBUNNY4"), kStateNotInScene);
  game_->RunFor(600);
  game_->SavePicture(std::string("lab16_bunny_leaps_") + c.name);
  ASSERT_TRUE(game_->RunUntil([&] { return State("P15_TUBBUNNY4") == kStateActiveMask; }, 5000));
  game_->RunFor(300);
  game_->SavePicture(std::string("lab16_bunny_bathes_") + c.name);
  ClickOn("P15_TUBBUNNY4");
  // Made, and the visit complete at once: the map is the way out.
  EXPECT_TRUE(CurrentUser.Progress.Working.PotionAcquired[kDragonPotion]);
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  TalkThroughAndLeave("LAB16_CONVO_OUTRO", std::string("lab16_done_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DragonWalk,
    ::testing::Values(
        DragonCase{"in_recipe_order", {kDragonBreath, kPassionFruit, kPrimrose, kDandelions, kAngelica}, -1},
        DragonCase{"backwards", {kAngelica, kDandelions, kPrimrose, kPassionFruit, kDragonBreath}, -1},
        DragonCase{"bunny_too_soon", {kPrimrose, kAngelica, kDragonBreath, kPassionFruit, kDandelions}, 2}),
    [](const ::testing::TestParamInfo<DragonCase>& info) { return std::string(info.param.name); });

// ---- The Rose-Colored Glasses -------------------------------------------------------

constexpr int32_t kRoseVisit = 13;
constexpr int32_t kRosePotion = 12;
constexpr int32_t kReadingGlasses = 46;
const char* const kRoseTints[] = {"P14_WITCHHAZELWATER", "P14_LILACNECTARWATER", "P14_BEESKNEESWATER",
                                  "P14_TOADSTOOLWATER",  "P14_PRIMROSEWATER",    "P14_FAIRYLAUGHTERWATER"};
constexpr Ingredient kWitchHazel{61, "P14_WITCHHAZELWATER"};
constexpr Ingredient kToadstools{59, "P14_TOADSTOOLWATER"};
constexpr Ingredient kRosePrimrose{44, "P14_PRIMROSEWATER"};
constexpr Ingredient kLilacNectar{33, "P14_LILACNECTARWATER"};
constexpr Ingredient kBeesKnees{6, "P14_BEESKNEESWATER"};
// The fairies laugh first; the tint and the count come 1500 ms later.
constexpr Ingredient kFairyLaughter{23, "P14_FAIRYLAUGHTERWATER", 1600};

struct RoseCase {
  const char* name;
  std::vector<Ingredient> order;
  // The glasses dropped in just after the fairy laughter went in last,
  // before its tint came: the potion is spoiled and brewed again.
  bool glasses_too_soon;
};

class RoseWalk : public KettleLab, public ::testing::WithParamInterface<RoseCase> {};

TEST_P(RoseWalk, TheGlassesComeOutRoseColoured) {
  const RoseCase& c = GetParam();
  Open(kRoseVisit, kRosePotion);
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{23, 46}));
  ArriveAtTheShelf();
  if (c.glasses_too_soon) {
    std::vector<Ingredient> first(c.order.begin(), c.order.end() - 1);
    Brew(first, kRoseTints, "P14_CAULDRONITEMS", 6);
    IntoTheKettle(c.order.back().index);
    IntoTheKettle(kReadingGlasses);
    EXPECT_EQ(Lab().GetScriptVar("P14_CAULDRONITEMS"), 0);
    EXPECT_EQ(State("P14_POTIONWATER"), kStateNotInScene);
    DismissTheSpoiledHint("lab14_spoiled");
    // The laugh's callback went with the spoiled potion.
    game_->RunFor(2000);
    EXPECT_EQ(TintsShown(kRoseTints), 0);
  }
  Brew(c.order, kRoseTints, "P14_CAULDRONITEMS", 6);
  EXPECT_EQ(TintsShown(kRoseTints), 0);
  EXPECT_EQ(State("P14_POTIONWATER"), kStateVisible);
  for (const char* floating : {"P14_TOADSTOOL", "P14_PRIMROSEPETALS", "P14_BEESKNEES"})
    EXPECT_EQ(State(floating), kStateVisible) << floating;
  game_->RunFor(1200);
  game_->SavePicture(std::string("lab14_rose_water_") + c.name);

  IntoTheKettle(kReadingGlasses);
  EXPECT_EQ(State("LAB_POT"), kStateVisible);
  game_->RunFor(1900);
  game_->SavePicture(std::string("lab14_glasses_rise_") + c.name);
  ASSERT_TRUE(game_->RunUntil([&] { return CurrentUser.Progress.Working.PotionAcquired[kRosePotion]; }, 5000));
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  TalkThroughAndLeave("LAB14_CONVO_OUTRO", std::string("lab14_done_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RoseWalk,
    ::testing::Values(
        RoseCase{"fairies_first", {kFairyLaughter, kWitchHazel, kToadstools, kRosePrimrose, kLilacNectar, kBeesKnees},
                 false},
        RoseCase{"fairies_last", {kBeesKnees, kLilacNectar, kRosePrimrose, kToadstools, kWitchHazel, kFairyLaughter},
                 false},
        RoseCase{"glasses_too_soon",
                 {kWitchHazel, kToadstools, kRosePrimrose, kLilacNectar, kBeesKnees, kFairyLaughter}, true}),
    [](const ::testing::TestParamInfo<RoseCase>& info) { return std::string(info.param.name); });

// ---- Probes ---------------------------------------------------------------------------

struct ProbeCase {
  const char* name;
  int32_t visit;
  int32_t potion;
  const char* count;
  const char* object;
  const char* held;
  bool acts;
};

class KettleProbe : public KettleLab, public ::testing::WithParamInterface<ProbeCase> {};

// A probe answers whether the click would act, and changes nothing.
TEST_P(KettleProbe, AnswersAndChangesNothing) {
  const ProbeCase& c = GetParam();
  Open(c.visit, c.potion);
  ArriveAtTheShelf();
  const int32_t held = c.held[0] != 0 ? CSMResourceManager::GetResourceId(c.held) : -1;
  EXPECT_EQ(Lab().TestObjectClick(CSMResourceManager::GetResourceId(c.object), held, 0, 0), c.acts);
  game_->RunFor(1700);
  EXPECT_EQ(Lab().GetScriptVar(c.count), 0);
  EXPECT_EQ(TintsShown(kDragonTints) + TintsShown(kRoseTints), 0);
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  // Neither the bathed bunny nor the rose water (whichever the visit has).
  EXPECT_NE(State("P15_TUBBUNNY4"), kStateActiveMask);
  EXPECT_NE(State("P14_POTIONWATER"), kStateVisible);
  EXPECT_EQ(State(CGameLabLayer::GetIngredientItemName(44)), kStateActive);
  EXPECT_FALSE(CurrentUser.Progress.Working.PotionAcquired[c.potion]);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, KettleProbe,
    ::testing::Values(
        ProbeCase{"dragon_primrose_in_the_kettle", kDragonVisit, kDragonPotion, "P15_CAULDRONITEMS", "LAB_POT",
                  "LAB_PRIMROSECURSOR", true},
        // Before the water is ready the bunny is a wrong drop, which a probe
        // does not carry out: nothing to do.
        ProbeCase{"dragon_bunny_too_soon", kDragonVisit, kDragonPotion, "P15_CAULDRONITEMS", "LAB_POT",
                  "LAB_BUNNYCURSOR", false},
        ProbeCase{"dragon_bunny_click", kDragonVisit, kDragonPotion, "P15_CAULDRONITEMS", "P15_TUBBUNNY4", "", true},
        ProbeCase{"dragon_table", kDragonVisit, kDragonPotion, "P15_CAULDRONITEMS", "LAB_TABLE", "", false},
        ProbeCase{"rose_fairies_in_the_kettle", kRoseVisit, kRosePotion, "P14_CAULDRONITEMS", "LAB_POT",
                  "LAB_FAIRYCURSOR", true},
        ProbeCase{"rose_glasses_too_soon", kRoseVisit, kRosePotion, "P14_CAULDRONITEMS", "LAB_POT", "LAB_HSPGLASSES",
                  false}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

}  // namespace
