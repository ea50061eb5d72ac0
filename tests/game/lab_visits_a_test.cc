// Lab visits 2 to 6 on the built data set, played to their end by clicks at
// drawn pixels: each visit opens from the progress the story gives it (its
// potion in progress, its ingredients collected, the earlier potions made),
// its ingredients fly to the shelf, the recipe book opens by itself and is
// closed, and the recipe is followed step by step as the gnome tells it.
// Each walk is played once straight through and once with a wrong drop in
// the middle, after which the potion starts again and can still be made.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/comics/comic_interlude_screen.h"
#include "gamedata/players/story_counts.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/bar/inventory_slot.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_once.h"
#include "play/stand_ins/next_screens.h"
#include "lab_visit_walk.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "story/lab_brews.h"

namespace {


// Where the pointer rests to open the potion shelf, and a place away from it.
constexpr POINT kOnShelfTab{59, 714};
constexpr POINT kAwayFromShelf{700, 300};
// A bare stretch of wall, where a click meets nothing.
constexpr POINT kOnTheWall{512, 60};

// One visit's walk. Each step is a word and its argument:
//   grab OBJECT     a click on a shelf jar (or any object) with nothing held
//   drop OBJECT     the held item is carried over the object and let go
//   click OBJECT    a click on the object
//   wait MS         time passes
//   until OBJECT=S  time passes until the object is in state S
//   var NAME=V      time passes until the script variable has the value
//   talk ID         the conversation comes up; a click on the wall takes
//                   each line, up to a pause (where the gnome waits for
//                   the player) or the end
//   card            the potion card comes up, shows, and is closed
//   shelf           the potion shelf is opened at its tab and left again
//   picture NAME    the lab is written to build/test-pictures/NAME.png
// A step marked "~" belongs to the first time through only: after a reset
// the gnome's lesson is not given again.
struct Walk {
  const char* what;
  int32_t visit;  // index
  int32_t potion;
  // Where the wrong drop comes: after this many steps, the item held by
  // `wrong_grab` is dropped on `wrong_target`.
  size_t wrong_after;
  const char* wrong_grab;
  const char* wrong_target;
  // The card given at the end (14: none) and the potion then in progress.
  int32_t card;
  int32_t next_potion;
  // The visit ends on the interlude comic instead of the map.
  bool comic;
};

const Walk kWalks[] = {
    {"visit 2 brews Resolve Dissolve in the teacup",
     1,
     0,
     9,
     "LAB_SROFORGETMENOT",
     "P02_CUPTABLE",
     kNoPotion,
     kNoPotion,
     false},
    {"visit 3 mixes Shrink Shrank Shrunk in the thimble",
     2,
     1,
     8,
     "LAB_BFIEYEDROPPER",
     "P03_THIMBLE",
     kNoPotion,
     kNoPotion,
     false},
    {"visit 4 brews Bright Idea in the cauldron and the beehive, and gives the card of Hoi Polloi",
     3,
     2,
     11,
     "LAB_MMGBEEHIVE",
     "LAB_POT",
     3,
     3,
     false},
    {"visit 5 seals a mockingbird's song in a beaker for Hoi Polloi and ends on the interlude comic",
     4,
     3,
     11,
     "LAB_CORKCURSOR",
     "P05_BEAKER",
     kNoPotion,
     kNoPotion,
     true},
    {"visit 6 grinds Giddy Greedy in the mortar for a pixie, and gives the card of Sweet Dreams",
     5,
     4,
     3,
     "LAB_BMBSNAKEEYES",
     "P06_MORTAR",
     5,
     5,
     false},
};

// One visit opened from the progress the story gives it, and the words of
// its walk.
class LabVisitFixture : public game_test::LabVisitWalk {
 protected:
  virtual const Walk& TheWalk() const = 0;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LabVisitWalk::SetUp());
    // The story so far: every earlier potion made and its card earned, this
    // one's card earned and its ingredients gathered in the scenes.
    const Walk& walk = TheWalk();
    ProgressRecord& progress = CurrentUser.Progress.Working;
    for (int32_t visit = 1; visit < walk.visit; ++visit) {
      for (int32_t potion = 0; potion < kPotionCount; ++potion) {
        if (PotionToLabVisit(potion) != visit) continue;
        progress.PotionAcquired[potion] = progress.PotionCardAcquired[potion] = true;
        for (int32_t i : RecipeIngredients[potion]) {
          if (i != kNoIngredient) progress.CollectedIngredients[potion].insert(i);
        }
      }
    }
    progress.PotionCardAcquired[walk.potion] = true;
    for (int32_t i : RecipeIngredients[walk.potion]) {
      if (i != kNoIngredient && !IsSkippedIngredient(walk.potion, i)) progress.CollectedIngredients[walk.potion].insert(i);
    }
    progress.InProgressPotion = walk.potion;
    // The reset's hint has been seen: no dialog stands over the lab.
    CurrentUser.ShownHintBits |= hint_bits::kPotionReset;
    ASSERT_NO_FATAL_FAILURE(OpenTheLab(walk.visit));
  }
  // The walk: the brew's steps from the book closed to the visit complete.
  std::vector<game_test::LabStep> WalkSteps() const {
    const game_test::LabBrew& brew = game_test::LabBrewFor(TheWalk().visit);
    std::vector<game_test::LabStep> steps = brew.before;
    steps.insert(steps.end(), brew.recipe.begin(), brew.recipe.end());
    steps.insert(steps.end(), brew.after.begin(), brew.after.end());
    return steps;
  }
  // The reveal, the book that opens by itself, and its closing.
  void PassTheBook() { player_->PlayOpening(game_test::LabBrewFor(TheWalk().visit)); }
  void ClickOnObject(const std::string& name) { player_->ClickObject(name); }
  void Drop(const std::string& name) { player_->DropOn(name); }

  // A step in words: grab, drop or click OBJECT; wait MS; until OBJECT=S;
  // var NAME=V; talk ID; card; shelf.
  void Step(const std::string& step) {
    SCOPED_TRACE(step);
    std::istringstream in(step);
    std::string word, arg;
    in >> word >> arg;
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const int value = eq == std::string::npos ? 0 : std::stoi(arg.substr(eq + 1));
    if (word == "grab") {
      player_->Play(game_test::Grab(arg));
    } else if (word == "drop") {
      player_->Play(game_test::Drop(arg));
    } else if (word == "click") {
      player_->Play(game_test::ClickOn(arg));
    } else if (word == "wait") {
      player_->Play(game_test::Wait(std::stoi(arg)));
    } else if (word == "until") {
      player_->Play(game_test::Until(name, value));
    } else if (word == "var") {
      player_->Play(game_test::UntilVar(name, value));
    } else if (word == "talk") {
      player_->Play(game_test::Talk(arg));
    } else {
      FAIL() << "no step " << word;
    }
  }

  void Play(const std::vector<game_test::LabStep>& steps, size_t from, size_t to, bool again = false) {
    player_->PlayAll(steps, from, to, again);
  }

  // The end the visit's story gives: the potion made, the card given, the
  // progress committed, and the way on the one the visit leads to.
  void ExpectTheEnd() {
    const Walk& walk = TheWalk();
    const ProgressRecord& progress = CurrentUser.Progress.Working;
    EXPECT_TRUE(progress.PotionAcquired[walk.potion]);
    EXPECT_EQ(progress.LastAcquiredPotion, walk.potion);
    EXPECT_EQ(progress.InProgressPotion, walk.next_potion);
    if (walk.card != kNoPotion) {
      EXPECT_TRUE(progress.PotionCardAcquired[walk.card]);
    }
    EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
    EXPECT_TRUE(CurrentUser.Progress.Saved == progress) << "the progress is committed";
    EXPECT_TRUE(screen_->no_save_);
    if (walk.comic) {
      EXPECT_NE(game_->WaitForScreen<CComicInterludeScreen>(), nullptr) << game_->DescribeScreens();
      return;
    }
    ASSERT_EQ(Lab().GetObjectState("LAB_MAP"), kStateActive);
    ClickOnObject("LAB_MAP");
    EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  }
};

class LabVisitsTest : public LabVisitFixture, public ::testing::WithParamInterface<Walk> {
 protected:
  const Walk& TheWalk() const override { return GetParam(); }
};

TEST_P(LabVisitsTest, ThePotionIsBrewedToTheEnd) {
  const Walk& walk = TheWalk();
  PassTheBook();
  if (HasFatalFailure()) return;
  game_->SavePicture(std::string("lab_visit") + std::to_string(walk.visit + 1));
  Play(WalkSteps(), 0, WalkSteps().size());
  if (HasFatalFailure()) return;
  ExpectTheEnd();
}

TEST_P(LabVisitsTest, AWrongDropSpoilsThePotionAndItCanStillBeMade) {
  const Walk& walk = TheWalk();
  PassTheBook();
  if (HasFatalFailure()) return;
  Play(WalkSteps(), 0, walk.wrong_after);
  if (HasFatalFailure()) return;
  CGameLabLayer& lab = Lab();
  ClickOnObject(walk.wrong_grab);
  if (HasFatalFailure()) return;
  Drop(walk.wrong_target);
  if (HasFatalFailure()) return;
  game_->Frame();
  // Spoiled: nothing on the pointer, the recipe's marks gone, the jars back.
  EXPECT_EQ(screen_->bar_->HeldItem(), -1);
  for (int32_t i : RecipeIngredients[walk.potion]) {
    if (i == kNoIngredient) continue;
    EXPECT_EQ(lab.GetObjectState(CGameLabLayer::GetIngredientItemName(i)), kStateActive)
        << CGameLabLayer::GetIngredientItemName(i);
  }
  EXPECT_TRUE(lab.book_seen_) << "the book stays seen";
  game_->RunFor(1000);
  game_->SavePicture(std::string("lab_visit") + std::to_string(walk.visit + 1) + "_reset");
  // The recipe starts again from its first step.
  Play(WalkSteps(), 0, WalkSteps().size(), true);
  if (HasFatalFailure()) return;
  ExpectTheEnd();
}

// The cases of single steps that the walks do not show, in one visit.
template <int32_t kVisit>
class LabVisitSteps : public LabVisitFixture {
 protected:
  const Walk& TheWalk() const override {
    for (const Walk& walk : kWalks) {
      if (walk.visit == kVisit) return walk;
    }
    return kWalks[0];
  }
  bool Probe(const char* object) {
    return Lab().TestObjectClick(CSMResourceManager::GetResourceId(object), 0, 0, 0);
  }
  void Steps(std::initializer_list<const char*> steps) {
    for (const char* step : steps) {
      Step(step);
      if (HasFatalFailure()) return;
    }
  }
};
using LabVisit2Steps = LabVisitSteps<1>;
using LabVisit4Steps = LabVisitSteps<3>;
using LabVisit5Steps = LabVisitSteps<4>;
using LabVisit6Steps = LabVisitSteps<5>;

// Visit 2: the cooked forget-me-not is locked on the pointer until it weeps
// into the cup, so it is not cooked before the crystal is in the cup: the
// cauldron does not take it (nothing is spoiled), and takes it afterwards.
TEST_F(LabVisit2Steps, TheForgetMeNotIsCookedOnlyOnceTheCrystalIsInTheCup) {
  PassTheBook();
  if (HasFatalFailure()) return;
  CGameLabLayer& lab = Lab();
  Steps({"talk LAB2_CONVO1", "grab LAB_TEACUP", "talk LAB2_CONVO1", "drop LAB_TABLE", "talk LAB2_CONVO1",
         "until P02_CUPTABLE=0", "grab LAB_SROFORGETMENOT"});
  if (HasFatalFailure()) return;
  const int32_t flower = CSMResourceManager::GetResourceId("LAB_FORGETMENOTCURSOR");
  ASSERT_EQ(screen_->bar_->HeldItem(), flower);
  Step("drop LAB_POT");
  game_->RunFor(2500);
  EXPECT_EQ(lab.GetScriptVar("P02_COOKED"), 0);
  EXPECT_EQ(lab.GetObjectState("P02_CUPTABLE"), kStateActive) << "nothing is spoiled";
  // Put back, the crystal goes in first; then the cauldron cooks the flower.
  lab.OnScriptEvent(ScriptEvent{"LAB_FORGETMENOTCURSOR", lab_event::kInSceneInventoryReturn, ""});
  screen_->bar_->ReleaseHeldItem();
  Steps({"grab LAB_BBDCRYSTAL", "drop P02_CUPTABLE", "until P02_CRYSTALINCUP=8", "grab LAB_SROFORGETMENOT",
         "drop LAB_POT", "var P02_COOKING_COMPLETE=1"});
}

// Visit 4: the table and the cauldron take drops from the start and again
// after a reset; the hint points at the ladle only once the brew and the
// beehive are ready, a real click picks it up at any time, and without the
// beehive the ladle does not scoop (the full ladle could go nowhere).
TEST_F(LabVisit4Steps, TheLadleIsGuardedInTheProbeAndTheHooksMakeTheTableAndKettleTakeDrops) {
  PassTheBook();
  if (HasFatalFailure()) return;
  CGameLabLayer& lab = Lab();
  EXPECT_EQ(lab.GetObjectState("LAB_POT"), kStateActive);
  EXPECT_EQ(lab.GetObjectState("LAB_TABLE"), kStateActive);
  Play(WalkSteps(), 0, 10);  // the four cauldron ingredients, up to the ladle
  if (HasFatalFailure()) return;
  ASSERT_EQ(lab.GetObjectState("LAB_LADLE"), kStateActive);
  EXPECT_FALSE(Probe("LAB_LADLE")) << "no beehive on the table yet";
  EXPECT_EQ(lab.GetObjectState("LAB_LADLE"), kStateActive) << "the probe changes nothing";
  Step("click LAB_LADLE");
  ASSERT_EQ(lab.GetObjectState("P04_LADLESIDE"), kStateInventoryHeld) << "a real click picks it up";
  Step("drop LAB_POT");
  EXPECT_EQ(lab.GetObjectState("P04_LADLEFULL"), kStateNotInScene) << "no scoop without the beehive";
  EXPECT_EQ(lab.GetScriptVar("P04_ADDED_ASH"), 1) << "and the brew is not spoiled";
  // The ladle goes back; with the beehive standing the hint points at it.
  lab.OnScriptEvent(ScriptEvent{"P04_LADLESIDE", lab_event::kInSceneInventoryReturn, ""});
  screen_->bar_->ReleaseHeldItem();
  ASSERT_EQ(lab.GetObjectState("LAB_LADLE"), kStateActive);
  Steps({"grab LAB_MMGBEEHIVE", "drop LAB_TABLE", "until P04_BEEHIVE=0"});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Probe("LAB_LADLE"));
  // A reset makes the cauldron and the table take drops again.
  Steps({"grab LAB_RSMMATCHBOX", "drop LAB_POT"});
  if (HasFatalFailure()) return;
  EXPECT_EQ(lab.GetObjectState("LAB_POT"), kStateActive);
  EXPECT_EQ(lab.GetObjectState("LAB_TABLE"), kStateActive);
  EXPECT_EQ(lab.GetScriptVar("P04_ADDED_ASH"), 0);
  EXPECT_EQ(lab.GetObjectState("LAB_BLANKCARD"), kStateVisible) << "the card stays inert after a reset";
}

// Visit 5: dew drops count only by their callback; a reset before it comes
// drops the callback, so no water shows and the dew does not count.
TEST_F(LabVisit5Steps, DewDropsResetBeforeTheirCallbackDoNotCount) {
  PassTheBook();
  if (HasFatalFailure()) return;
  CGameLabLayer& lab = Lab();
  Steps({"talk LAB5_CONVO_INTRO", "grab LAB_BBDBEAKER", "drop LAB_TABLE", "until P05_BEAKER=0",
         "grab LAB_SRODEWDROPS", "drop P05_BEAKER"});
  if (HasFatalFailure()) return;
  game_->RunFor(1000);
  lab.ResetPotion();
  game_->RunFor(5000);
  EXPECT_EQ(lab.GetObjectState("P05_WATER"), kStateNotInScene);
  EXPECT_EQ(lab.GetObjectState("LAB_DEWDROPCURSOR"), kStateNotInScene) << "not counted into the pot";
  EXPECT_EQ(lab.GetObjectState("LAB_SRODEWDROPS"), kStateActive);
}

// Visit 6: the pestle dropped on the mortar before webs, dust and angelica
// all show is refused: the lab says so and nothing is spoiled; in a probe
// the pestle counts only once all three show.
TEST_F(LabVisit6Steps, ThePestleIsRefusedBeforeEverythingToGrindIsIn) {
  PassTheBook();
  if (HasFatalFailure()) return;
  CGameLabLayer& lab = Lab();
  Steps({"grab LAB_MORTARANDPESTLE", "drop LAB_TABLE", "until P06_MORTAR=0", "grab LAB_GUHSPIDERWEBS",
         "drop P06_MORTAR"});
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Probe("P06_PESTALWAITING"));
  Step("click P06_PESTALWAITING");
  ASSERT_EQ(lab.GetObjectState("P06_PESTALWAITING"), kStateInventoryHeld) << "a real click picks it up";
  Step("drop P06_MORTAR");
  EXPECT_EQ(lab.GetObjectState("P06_SPIDERWEBWAD"), kStateVisible) << "nothing is spoiled";
  EXPECT_EQ(lab.GetObjectState("P06_DUST"), kStateNotInScene) << "nothing is ground";
  EXPECT_EQ(lab.GetObjectState("P06_MORTAR"), kStateActive);
  EXPECT_NE(screen_->effects_->text_popup_, nullptr) << "the lab says the pestle does nothing there";
}

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.what; }

std::string WalkName(const ::testing::TestParamInfo<Walk>& info) { return "Visit" + std::to_string(info.param.visit + 1); }

INSTANTIATE_TEST_SUITE_P(LabVisits2To6, LabVisitsTest, ::testing::ValuesIn(kWalks), WalkName);


}  // namespace
