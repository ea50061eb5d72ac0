// The lab visits whose ingredients tint the cauldron's water, on the data set:
// the Rose-Colored Glasses (the sixth ingredient makes the rose water, the
// reading glasses dipped into it make the potion) and the last potion, the
// Twitterpated Dragon (the fifth makes the twitterpated water, the rabbit's
// foot bathes a bunny in it and the click on the bunny makes the potion).
// Played with the brews' steps, by clicks at drawn pixels, in several
// orders.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "lab/visits/lab_visits.h"
#include "lab_visit_walk.h"

namespace {

using game_test::Drop;
using game_test::GrabJar;
using game_test::KettleIngredient;
using game_test::LabBrew;
using game_test::LabStep;
namespace dragon = game_test::dragon;
namespace rose = game_test::rose;

class KettleLab : public game_test::LabVisitWalk {
 protected:
  int TintsShown(std::span<const char* const> tints) {
    int shown = 0;
    for (const char* tint : tints) shown += State(tint) == kStateVisible;
    return shown;
  }
  // Into the cauldron one by one: each counts, and until the last the water
  // has the colour of the one put in last, and only that. The number of
  // the recipe's steps played.
  size_t Brew(std::span<const KettleIngredient> order, std::span<const char* const> tints, const char* count,
              int all) {
    size_t played = 0;
    int nth = 0;
    for (const KettleIngredient& ingredient : order) {
      SCOPED_TRACE(ingredient.tint);
      const std::vector<LabStep> steps = game_test::IntoTheKettle(ingredient, count, ++nth, all);
      Play(steps);
      if (::testing::Test::HasFatalFailure()) return played;
      played += steps.size();
      if (nth < all) {
        EXPECT_EQ(TintsShown(tints), 1);
      }
    }
    return played;
  }
  // The jar carried into the cauldron and let go there.
  void IntoTheKettle(int32_t ingredient) {
    Play(GrabJar(ingredient));
    if (!::testing::Test::HasFatalFailure()) Play(Drop("LAB_POT"));
  }
};

// ---- The Twitterpated Dragon -------------------------------------------------------

struct DragonCase {
  const char* name;
  std::vector<KettleIngredient> order;
  // The rabbit's foot tried after this many, before the water is ready:
  // the potion is spoiled and brewed again. -1 for never.
  int bunny_early_after;
};
void PrintTo(const DragonCase& c, std::ostream* out) { *out << c.name; }

class DragonWalk : public KettleLab, public ::testing::WithParamInterface<DragonCase> {};

TEST_P(DragonWalk, TheBunnyBathesAndThePotionIsMade) {
  const DragonCase& c = GetParam();
  const LabBrew& brew = game_test::LabBrewFor(dragon::kVisit);
  Open(dragon::kVisit, dragon::kPotion);
  Player().picture_suffix = std::string("_") + c.name;
  // The four gathered for it fly to the shelf; the other two stand there.
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{42, 44, 18, 45}));
  ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
  ASSERT_NO_FATAL_FAILURE(Play(brew.before));
  if (c.bunny_early_after >= 0) {
    const std::span<const KettleIngredient> first(c.order.data(), static_cast<size_t>(c.bunny_early_after));
    ASSERT_NO_FATAL_FAILURE(Brew(first, dragon::kTints, dragon::kCount, 5));
    ASSERT_NO_FATAL_FAILURE(IntoTheKettle(dragon::kRabbitFoot));
    // Spoiled: the water is clear again, the count gone, the jars back.
    EXPECT_EQ(Lab().GetScriptVar(dragon::kCount), 0);
    EXPECT_EQ(TintsShown(dragon::kTints), 0);
    EXPECT_EQ(State("LAB_POT"), kStateActive);
    ASSERT_NO_FATAL_FAILURE(DismissTheSpoiledHint("lab16_spoiled"));
  }
  const size_t brewed = Brew(c.order, dragon::kTints, dragon::kCount, 5);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TintsShown(dragon::kTints), 0);
  // The rabbit's foot, the bath, and the click on the bunny that makes it.
  ASSERT_NO_FATAL_FAILURE(Play(dragon::Recipe(c.order), brewed));
  // Made, and the visit complete at once: the map is the way out.
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  FinishAndLeave(brew, std::string("lab16_done_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DragonWalk,
    ::testing::Values(DragonCase{"in_recipe_order",
                                 {dragon::kDragonBreath, dragon::kPassionFruit, dragon::kPrimrose, dragon::kDandelions,
                                  dragon::kAngelica},
                                 -1},
                      DragonCase{"backwards",
                                 {dragon::kAngelica, dragon::kDandelions, dragon::kPrimrose, dragon::kPassionFruit,
                                  dragon::kDragonBreath},
                                 -1},
                      DragonCase{"bunny_too_soon",
                                 {dragon::kPrimrose, dragon::kAngelica, dragon::kDragonBreath, dragon::kPassionFruit,
                                  dragon::kDandelions},
                                 2}),
    [](const ::testing::TestParamInfo<DragonCase>& info) { return std::string(info.param.name); });

// ---- The Rose-Colored Glasses -------------------------------------------------------

struct RoseCase {
  const char* name;
  std::vector<KettleIngredient> order;
  // The glasses dropped in just after the last went in, before its tint
  // came (the fairy laughter's comes late): the potion is spoiled and
  // brewed again.
  bool glasses_too_soon;
};
void PrintTo(const RoseCase& c, std::ostream* out) { *out << c.name; }

class RoseWalk : public KettleLab, public ::testing::WithParamInterface<RoseCase> {};

TEST_P(RoseWalk, TheGlassesComeOutRoseColoured) {
  const RoseCase& c = GetParam();
  const LabBrew& brew = game_test::LabBrewFor(rose::kVisit);
  Open(rose::kVisit, rose::kPotion);
  Player().picture_suffix = std::string("_") + c.name;
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{23, 46}));
  ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
  ASSERT_NO_FATAL_FAILURE(Play(brew.before));
  if (c.glasses_too_soon) {
    const std::span<const KettleIngredient> first(c.order.data(), c.order.size() - 1);
    ASSERT_NO_FATAL_FAILURE(Brew(first, rose::kTints, rose::kCount, 6));
    ASSERT_NO_FATAL_FAILURE(IntoTheKettle(c.order.back().index));
    ASSERT_NO_FATAL_FAILURE(IntoTheKettle(rose::kReadingGlasses));
    EXPECT_EQ(Lab().GetScriptVar(rose::kCount), 0);
    EXPECT_EQ(State("P14_POTIONWATER"), kStateNotInScene);
    ASSERT_NO_FATAL_FAILURE(DismissTheSpoiledHint("lab14_spoiled"));
    // The laugh's callback went with the spoiled potion.
    game_->RunFor(2000);
    EXPECT_EQ(TintsShown(rose::kTints), 0);
  }
  const size_t brewed = Brew(c.order, rose::kTints, rose::kCount, 6);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TintsShown(rose::kTints), 0);
  // The rose water, and the glasses dipped into it.
  ASSERT_NO_FATAL_FAILURE(Play(rose::Recipe(c.order), brewed));
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  FinishAndLeave(brew, std::string("lab14_done_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RoseWalk,
    ::testing::Values(RoseCase{"fairies_first",
                               {rose::kFairyLaughter, rose::kWitchHazel, rose::kToadstools, rose::kPrimrose,
                                rose::kLilacNectar, rose::kBeesKnees},
                               false},
                      RoseCase{"fairies_last",
                               {rose::kBeesKnees, rose::kLilacNectar, rose::kPrimrose, rose::kToadstools,
                                rose::kWitchHazel, rose::kFairyLaughter},
                               false},
                      RoseCase{"glasses_too_soon",
                               {rose::kWitchHazel, rose::kToadstools, rose::kPrimrose, rose::kLilacNectar,
                                rose::kBeesKnees, rose::kFairyLaughter},
                               true}),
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
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class KettleProbe : public KettleLab, public ::testing::WithParamInterface<ProbeCase> {};

// A probe answers whether the click would act, and changes nothing.
TEST_P(KettleProbe, AnswersAndChangesNothing) {
  const ProbeCase& c = GetParam();
  Open(c.visit, c.potion);
  ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
  const int32_t held = c.held[0] != 0 ? CSMResourceManager::GetResourceId(c.held) : -1;
  EXPECT_EQ(Lab().TestObjectClick(CSMResourceManager::GetResourceId(c.object), held, 0, 0), c.acts);
  game_->RunFor(1700);
  EXPECT_EQ(Lab().GetScriptVar(c.count), 0);
  EXPECT_EQ(TintsShown(dragon::kTints) + TintsShown(rose::kTints), 0);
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
        ProbeCase{"dragon_primrose_in_the_kettle", dragon::kVisit, dragon::kPotion, "P15_CAULDRONITEMS", "LAB_POT",
                  "LAB_PRIMROSECURSOR", true},
        // Before the water is ready the bunny is a wrong drop, which a probe
        // does not carry out: nothing to do.
        ProbeCase{"dragon_bunny_too_soon", dragon::kVisit, dragon::kPotion, "P15_CAULDRONITEMS", "LAB_POT",
                  "LAB_BUNNYCURSOR", false},
        ProbeCase{"dragon_bunny_click", dragon::kVisit, dragon::kPotion, "P15_CAULDRONITEMS", "P15_TUBBUNNY4", "", true},
        ProbeCase{"dragon_table", dragon::kVisit, dragon::kPotion, "P15_CAULDRONITEMS", "LAB_TABLE", "", false},
        ProbeCase{"rose_fairies_in_the_kettle", rose::kVisit, rose::kPotion, "P14_CAULDRONITEMS", "LAB_POT",
                  "LAB_FAIRYCURSOR", true},
        ProbeCase{"rose_glasses_too_soon", rose::kVisit, rose::kPotion, "P14_CAULDRONITEMS", "LAB_POT", "LAB_HSPGLASSES",
                  false}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

}  // namespace
