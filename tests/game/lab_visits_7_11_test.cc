// Lab visits 7 to 11 on the data set, by their own scripts: each visit is
// opened from the progress the story gives it (the earlier potions made,
// the ingredients of its own collected), its opening is played (the
// presentation, the reveal, the recipe book), its recipe is brewed by
// clicks at drawn pixels, and its end is checked: the potion made, the
// card it gives, the flags in the progress and the way out to the map.
// Each walk-through also spoils the potion once by a wrong drop halfway,
// and then brews it from the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/players/story_counts.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_once.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace {

using game_test::FrontDoorGame;
using game_test::OpenVisit;
using game_test::PointOn;

// One step of a walk-through.
enum class Do {
  kGrab,      // the shelf jar (or a tool standing in the lab) is taken onto the pointer
  kDrop,      // the held item is let go over the object
  kClick,     // a click on the object with nothing held
  kWait,      // time passes (ms)
  kUntil,     // until the object has the state (ms: the state)
  kTalk,      // the conversation comes and its lines are clicked through
  kCloseCard  // the potion card comes up on its own screen and is closed
};

struct Step {
  Do what;
  const char* name = "";
  int value = 0;
};

Step Grab(const char* name) { return {Do::kGrab, name}; }
Step Drop(const char* name) { return {Do::kDrop, name}; }
Step ClickOn(const char* name) { return {Do::kClick, name}; }
Step Wait(int ms) { return {Do::kWait, "", ms}; }
Step Until(const char* name, int state) { return {Do::kUntil, name, state}; }
Step Talk(const char* conversation) { return {Do::kTalk, conversation}; }
Step CloseCard() { return {Do::kCloseCard}; }

struct Visit {
  const char* what;
  int32_t visit;
  int32_t potion;            // made by the visit
  int32_t entry_potion;      // in progress when the visit opens
  bool opens_book;           // the recipe book opens by itself after the reveal
  std::vector<Step> before;  // after the opening, before the recipe (a card, a talk)
  std::vector<Step> recipe;
  size_t wrong_after;        // recipe steps played before the wrong drop
  Step wrong_grab, wrong_drop;
  std::vector<Step> after;  // after the recipe: the outro, a card
  int32_t next_potion;      // in progress at the end
  int32_t card;             // the card the visit gives, none: kNoPotion
  const char* glow_after;   // the conversation whose end makes the map glow
  std::vector<const char*> variables;  // the script's variables, cleared by a reset
};

class LabVisitWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
  }

  // The progress the story gives a visit: every potion of an earlier visit
  // made, the ingredients of the one it brews collected.
  static void PrepareProgress(const Visit& visit) {
    ProgressRecord& progress = CurrentUser.Progress.Working;
    progress = ProgressRecord{};
    for (int32_t earlier = 1; earlier < visit.visit; ++earlier) {
      const int32_t made = LabVisitPotion(earlier);
      if (!story::IsPotion(made)) continue;
      progress.PotionAcquired[made] = true;
      progress.PotionCardAcquired[made] = true;
      for (int32_t ingredient : RecipeIngredients[made]) {
        if (ingredient != kNoIngredient) progress.CollectedIngredients[made].insert(ingredient);
      }
    }
    for (int32_t p : {visit.entry_potion, visit.potion}) {
      if (!story::IsPotion(p)) continue;
      // The card of the potion in progress came before, unless the visit
      // gives it.
      progress.PotionCardAcquired[p] = p == visit.entry_potion && p != visit.card;
      for (int32_t ingredient : RecipeIngredients[p]) {
        if (ingredient != kNoIngredient) progress.CollectedIngredients[p].insert(ingredient);
      }
    }
    progress.InProgressPotion = visit.entry_potion;
    CurrentUser.Progress.Commit();
  }

  // The potion a lab visit index brews, by the lab's visit table.
  static int32_t LabVisitPotion(int32_t visit) {
    for (int32_t p = 0; p < kPotionCount; ++p) {
      if (PotionToLabVisit(p) == visit) return p;
    }
    return kNoPotion;
  }

  void Open(const Visit& visit) {
    PrepareProgress(visit);
    screen_ = OpenVisit(*game_, kLabSceneIndex, visit.visit, new CGameLabScreen(false));
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }
  CSMString Conversation() {
    CSMString id;
    screen_->effects_->GetConversationState(&id, nullptr);
    return id;
  }
  int State(const char* name) { return Lab().GetObjectState(name); }
  int32_t Held() { return screen_->bar_->HeldItem(); }

  // The reveal flies the new ingredients to the shelf, and the recipe book
  // that opens by itself is closed.
  void PlayOpening(const Visit& visit) {
    if (!visit.opens_book) return;
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().pending_reveals_.empty(); }, 20000));
    ASSERT_TRUE(game_->RunUntil([&] { return screen_->book_->alpha_ >= 255; }, 8000));
    EXPECT_EQ(screen_->book_->page_, visit.potion + 1) << "the book opens at the potion's page";
    game_->RunFor(600);
    game_->Click(512, 720);
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().book_seen_ && screen_->book_->alpha_ == 0; }, 4000));
  }

  void ClickObject(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name));
    ASSERT_NE(object, nullptr) << name;
    std::optional<POINT> at = PointOn(Lab(), *object);
    ASSERT_TRUE(at.has_value()) << name << " takes no click (state " << State(name) << ")";
    game_->Click(at->x, at->y);
    game_->Frame();
  }

  void Play(const Step& step) {
    SCOPED_TRACE(std::string("step on ") + step.name);
    switch (step.what) {
      case Do::kGrab:
        ASSERT_EQ(Held(), -1) << "something is held already";
        ClickObject(step.name);
        game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
        ASSERT_NE(Held(), -1) << step.name << " did not come onto the pointer";
        break;
      case Do::kDrop:
        ASSERT_NE(Held(), -1) << "nothing is held";
        ClickObject(step.name);
        game_->RunFor(100);
        break;
      case Do::kClick:
        ClickObject(step.name);
        game_->RunFor(100);
        break;
      case Do::kWait:
        game_->RunFor(step.value);
        break;
      case Do::kUntil:
        ASSERT_TRUE(game_->RunUntil([&] { return State(step.name) == step.value; }, 15000))
            << step.name << " stays in state " << State(step.name);
        break;
      case Do::kTalk:
        ASSERT_TRUE(game_->RunUntil([&] { return Conversation() == step.name && screen_->effects_->IsShowingLine(); },
                                    15000))
            << step.name << " did not start; running: " << Conversation().c_str();
        for (int clicks = 0; clicks < 40 && Conversation() == step.name; ++clicks) {
          game_->RunFor(400);
          game_->Click(512, 40);
          game_->Frame();
        }
        ASSERT_NE(Conversation(), step.name) << step.name << " does not end";
        break;
      case Do::kCloseCard: {
        auto* card = game_->WaitForScreen<CPotionCardScreen>(15000);
        ASSERT_NE(card, nullptr) << game_->DescribeScreens();
        ASSERT_TRUE(game_->RunUntil([&] { return card->card_->appeared_; }, 4000));
        game_->SavePicture(std::string("lab_visit_") + std::to_string(visit_number_) + "_card");
        game_->Click(512, 384);
        ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 4000)) << game_->DescribeScreens();
        break;
      }
    }
  }
  // The steps [from, count) of a list.
  void PlayAll(const std::vector<Step>& steps, size_t count, size_t from = 0) {
    for (size_t i = from; i < count && i < steps.size() && !HasFatalFailure(); ++i) Play(steps[i]);
  }

  void Walk(const Visit& visit) {
    SCOPED_TRACE(visit.what);
    visit_number_ = visit.visit + 1;
    const std::string picture = "lab_visit_" + std::to_string(visit_number_);
    ASSERT_NO_FATAL_FAILURE(Open(visit));
    ASSERT_NO_FATAL_FAILURE(PlayOpening(visit));
    ASSERT_NO_FATAL_FAILURE(PlayAll(visit.before, visit.before.size()));
    // The hint finds the first step of the recipe.
    EXPECT_TRUE(Lab().ShowAdventureHint()) << "the hint finds nothing to do";
    game_->RunFor(3000);
    // Halfway, a wrong drop spoils the potion (the reset's hint has been
    // seen): the pointer is free and the visit's things are as they were.
    CurrentUser.ShownHintBits |= hint_bits::kPotionReset;
    ASSERT_NO_FATAL_FAILURE(PlayAll(visit.recipe, visit.wrong_after));
    game_->SavePicture(picture + "_halfway");
    ASSERT_NO_FATAL_FAILURE(Play(visit.wrong_grab));
    ASSERT_NO_FATAL_FAILURE(Play(visit.wrong_drop));
    game_->RunFor(1500);
    EXPECT_EQ(Held(), -1) << "the reset empties the pointer";
    for (const char* variable : visit.variables) {
      EXPECT_EQ(Lab().GetScriptVar(variable), 0) << variable << " is cleared by the reset";
    }
    for (const Step& step : visit.recipe) {
      if (step.what == Do::kGrab && CGameLabLayer::FindLabIngredient(step.name) != kNoIngredient) {
        EXPECT_EQ(State(step.name), kStateActive) << step.name << " is back on the shelf";
      }
    }
    // Brewed from the start.
    ASSERT_NO_FATAL_FAILURE(PlayAll(visit.recipe, visit.recipe.size()));
    game_->SavePicture(picture + "_brewed");
    ASSERT_NO_FATAL_FAILURE(PlayAll(visit.after, visit.after.size()));

    // The last words, and the map by the door glows.
    ASSERT_NO_FATAL_FAILURE(Play(Talk(visit.glow_after)));
    game_->RunFor(300);
    const ProgressRecord& progress = CurrentUser.Progress.Working;
    EXPECT_TRUE(progress.PotionAcquired[visit.potion]);
    EXPECT_EQ(progress.LastAcquiredPotion, visit.potion);
    EXPECT_EQ(progress.InProgressPotion, visit.next_potion);
    if (story::IsPotion(visit.card)) {
      EXPECT_TRUE(progress.PotionCardAcquired[visit.card]);
    }
    EXPECT_EQ(State("LAB_MAP"), kStateActive);
    EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
    EXPECT_TRUE(screen_->no_save_) << "the visit is complete";
    EXPECT_NE(Lab().FindFrameProcessor(CSMResourceManager::GetResourceId("ANI_LAB_MAP_GLOW")), nullptr)
        << "the map glows";
    game_->RunFor(500);
    game_->SavePicture(picture + "_done");
    ClickObject("LAB_MAP");
    EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  }

  // The visit opened and its opening played, up to its recipe.
  void OpenAtRecipe(const Visit& visit) {
    visit_number_ = visit.visit + 1;
    ASSERT_NO_FATAL_FAILURE(Open(visit));
    ASSERT_NO_FATAL_FAILURE(PlayOpening(visit));
    ASSERT_NO_FATAL_FAILURE(PlayAll(visit.before, visit.before.size()));
    CurrentUser.ShownHintBits |= hint_bits::kPotionReset;
  }
  POINT PointOnObject(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name));
    std::optional<POINT> at = object != nullptr ? PointOn(Lab(), *object) : std::nullopt;
    EXPECT_TRUE(at.has_value()) << name;
    return at.value_or(POINT{0, 0});
  }
  int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }
  const LabVisitScript& Script() { return LabVisitScriptFor(CurrentVisitIndex); }

  FrontDoorGame game_;
  CGameLabScreen* screen_ = nullptr;
  int visit_number_ = 0;
};

// Lab visit 7, Sweet Dreams: the forget-me-not is cooked by a drop on the
// kettle here; holding it over the kettle is its own case below.
const Visit kVisit7{
    "visit 7: Sweet Dreams, then the card of Lucky Bunny",
    6,
    5,
    5,
    true,
    {Talk("LAB7_CONVO_INTRO")},
    {Grab("LAB_ADACOPPERBOWL"), Drop("LAB_TABLE"), Until("P07_BOWL", kStateActive),
     Grab("LAB_BFITOADSTOOL"), Drop("P07_BOWL"), Grab("LAB_BTGNIGHTSHADE"), Drop("P07_BOWL"),
     Grab("LAB_TRBCHAMELEONTAILS"), Drop("P07_BOWL"), Grab("LAB_BTGNIGHTSHADE"), Drop("P07_BOWL"),
     Until("P07_CHAMELEONTAIL", kStateNotInScene), Grab("LAB_SROFORGETMENOT"), Drop("LAB_POT"),
     Wait(2500), Drop("P07_BOWL"), Until("P07_FORGETDROPS", kStateVisible), Grab("LAB_LADLE"), Drop("LAB_POT"),
     Wait(1500), Drop("P07_BOWL"), Until("P07_GOO", kStateVisible), Grab("LAB_TKSFAIRYLAUGHTER"),
     Drop("P07_BOWL"), Grab("LAB_CCWWOLFHOWL"), Drop("P07_BOWL"), Wait(1500), Grab("LAB_DVILOLLIPOP"),
     Drop("P07_BOWL"), Until("P07_SWEETDREAMSFIRE01", kStateVisible), Grab("LAB_DVILOLLIPOP"), Drop("P07_BOWL"),
     Until("P07_SWEETDREAMSFIRE02", kStateVisible), Grab("LAB_DVILOLLIPOP"), Drop("P07_BOWL"),
     Until("P07_SWEETDREAMSFIRE03", kStateVisible)},
    12,
    // The raw forget-me-not dropped into the bowl.
    Grab("LAB_SROFORGETMENOT"),
    Drop("P07_BOWL"),
    {Talk("LAB7_CONVO_OUTRO1"), Until("LAB_BLANKCARD", kStateActive), ClickOn("LAB_BLANKCARD"), CloseCard()},
    6,
    6,
    "LAB7_CONVO_OUTRO2",
    {"P07_COOKED", "P07_COOKING_COMPLETE", "P07_READY_FOR_LOLLIPOPS"}};

// Lab visit 8, Lucky Bunny.
const Visit kVisit8{
    "visit 8: Lucky Bunny, then the card of Cry Uncle",
    7,
    6,
    6,
    true,
    {Talk("LAB8_CONVO_INTRO")},
    {Grab("LAB_BDDBIRDSNEST"), Drop("LAB_POT"), Grab("LAB_MMGHUMMINGBIRDKISS"), Drop("LAB_POT"),
     Grab("LAB_QMALILACNECTAR"), Drop("LAB_POT"), Grab("LAB_WWSBUNNIES"), Drop("LAB_TABLE"),
     Until("P08_BUNNYNORMAL", kStateActive), Grab("LAB_HSPTEALEAVES"), Drop("LAB_POT"), Grab("LAB_HTHWITCHHAZEL"),
     Drop("LAB_POT"), Until("P08_BUNNYWATER", kStateVisible), Grab("LAB_BFIEYEDROPPER"), Drop("LAB_POT"),
     Wait(1600), Drop("P08_BUNNYNORMAL"), Until("P08_BUNNYGOLD", kStateVisible)},
    6,
    // The eye dropper before the bunny water shows.
    Grab("LAB_BFIEYEDROPPER"),
    Drop("LAB_POT"),
    {Until("LAB_BLANKCARD", kStateActive), ClickOn("LAB_BLANKCARD"), CloseCard()},
    7,
    7,
    "LAB8_CONVO_OUTRO",
    {}};

// Lab visit 9, Pleasant Delusions: its card is earned before it is
// brewed. It comes between Cry Uncle's card and Cry Uncle's brewing: it
// opens with Pleasant Delusions in progress (the end of the Burrow Tangle's
// second visit puts it there), so that nothing flies to the shelf and the
// book shows no other recipe; once it is made, Cry Uncle is in progress
// again.
const Visit kVisit9{
    "visit 9: the card of Pleasant Delusions, then the potion",
    8,
    8,
    8,
    false,
    {Talk("LAB9_CONVO_INTRO"), Until("LAB_BLANKCARD", kStateActive), ClickOn("LAB_BLANKCARD"), CloseCard(),
     Talk("LAB9_CONVO_INGREDIENTS")},
    {Grab("LAB_DVIANGELICA"), Drop("LAB_POT"), Grab("LAB_HTHEYEOFNEWT"), Drop("LAB_POT"),
     Grab("LAB_TKSFAIRYLAUGHTER"), Drop("LAB_POT"), Grab("LAB_BTGNIGHTSHADE"), Drop("LAB_POT"),
     Grab("LAB_MDDPIXIEDUST"), Drop("LAB_POT"), Wait(2000), Grab("LAB_NBFUNICORNFLAKES"), Drop("LAB_POT"),
     Until("P09_DELUSIONSWATER", kStateVisible), Grab("LAB_SCLSPRITES"), Drop("LAB_POT"), Wait(5000)},
    4,
    // The sprites before the delusions water shows.
    Grab("LAB_SCLSPRITES"),
    Drop("LAB_POT"),
    {},
    7,
    8,
    "LAB9_CONVO_OUTRO",
    {}};

// Lab visit 10, Cry Uncle; the pestle too early spoils the potion.
const Visit kVisit10{
    "visit 10: Cry Uncle, then the garden-party invitation",
    9,
    7,
    7,
    true,
    {},
    {Grab("LAB_MORTARANDPESTLE"), Drop("LAB_TABLE"), Until("P10_MORTAR", kStateActive), Grab("LAB_BDDBADBLOOD"),
     Drop("P10_MORTAR"), Grab("LAB_SCLBARNACLEBEARDS"), Drop("P10_MORTAR"), Grab("LAB_BOBGREMLINTEETH"),
     Drop("P10_MORTAR"), Grab("LAB_HSPLIGHTENINGASH"), Drop("P10_MORTAR"), Grab("LAB_RSMSILVERBOARBRISTLE"),
     Drop("P10_MORTAR"), Until("P10_BADBLOOD", kStateVisible), Grab("P10_PESTALWAITING"), Drop("P10_MORTAR"),
     Until("P10_POWDERANI5", kStateVisible), Grab("LAB_QMAGRUGACHHAMMER"), Drop("P10_MORTAR"),
     Until("P10_HAMMERCLOSED", kStateVisible), Wait(1500)},
    7,
    // The pestle before all five are in the mortar.
    Grab("P10_PESTALWAITING"),
    Drop("P10_MORTAR"),
    {Talk("LAB10_CONVO_OUTRO1"), Until("P10_GARDENPARTYINVITE", kStateActive), ClickOn("P10_GARDENPARTYINVITE")},
    kNoPotion,
    kNoPotion,
    "LAB10_CONVO_OUTRO2",
    {}};

// Lab visit 11, O2U.
const Visit kVisit11{
    "visit 11: O2U",
    10,
    10,
    10,
    true,
    {Talk("LAB11_CONVO_INTRO")},
    {Grab("LAB_SAUCEPAN"), Drop("LAB_TABLE"), Until("P11_PAN", kStateActive), Grab("LAB_LADLE"), Drop("LAB_POT"),
     Wait(1500), Drop("P11_PAN"), Until("P11_WATER", kStateVisible), Grab("LAB_ADACOPPERBOWL"), Drop("P11_PAN"),
     Until("P11_BOWL", kStateActive), Grab("LAB_SCLBARNACLEBEARDS"), Drop("P11_BOWL"), Grab("LAB_HTHEYEOFNEWT"),
     Drop("P11_BOWL"), Grab("LAB_FRPGRAINSOFSAND"), Drop("P11_BOWL"), Wait(1600), Grab("LAB_NBFGRIFFONFEATHERS"),
     Drop("P11_BOWL"), Grab("LAB_PRSSNAILTRAILS"), Drop("P11_BOWL"), Grab("LAB_FKHDRAGONBREATH"), Drop("P11_PAN"),
     Until("P11_BOWLGREEN", kStateActive), Grab("LAB_CCWBELLOWS"), Drop("P11_BOWLGREEN"), Wait(3000)},
    13,
    // The dragon breath before all five are in the bowl.
    Grab("LAB_FKHDRAGONBREATH"),
    Drop("P11_PAN"),
    {},
    kNoPotion,
    kNoPotion,
    "LAB11_CONVO_OUTRO",
    {"P11_READYFORDRAGONBREATH"}};

// The walk-through table: a row a visit.
class LabVisitRow : public LabVisitWalk, public ::testing::WithParamInterface<const Visit*> {};

TEST_P(LabVisitRow, IsPlayedToItsEndAfterASpoiledPotion) {
  Walk(*GetParam());
}

INSTANTIATE_TEST_SUITE_P(Visits, LabVisitRow, ::testing::Values(&kVisit7, &kVisit8, &kVisit9, &kVisit10, &kVisit11),
                         [](const ::testing::TestParamInfo<const Visit*>& info) {
                           return "Visit" + std::to_string(info.param->visit + 1);
                         });

}  // namespace

namespace {

// A point of the lab where nothing is.
constexpr POINT kNowhere{640, 40};

// Visit 7: the forget-me-not held over the kettle for less than a second
// does not cook; held there a second, it cooks, and comes back on the
// pointer locked there and weeping; the kettle does nothing more with it.
// Dropped into the bowl it weeps, and the bowl stays busy until the tears
// show: the ladle's water poured in before that is refused, not a spoiled
// potion.
TEST_F(LabVisitWalk, Visit7CooksTheForgetMeNotOverTheKettleAndWaitsForItsTears) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit7));
  CGameLabLayer& lab = Lab();
  // Before the bowl, the hint takes none of its contents.
  EXPECT_FALSE(Script().can_grab(lab, "LAB_TOADSTOOLCURSOR"));
  EXPECT_FALSE(Script().can_grab(lab, "LAB_FORGETMENOTCURSOR"));
  ASSERT_NO_FATAL_FAILURE(PlayAll(kVisit7.recipe, 12));
  EXPECT_TRUE(Script().can_grab(lab, "LAB_FORGETMENOTCURSOR"));
  EXPECT_FALSE(Script().can_grab(lab, "LAB_LOLLICURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_SROFORGETMENOT")));
  const POINT kettle = PointOnObject("LAB_POT");
  game_->MoveMouse(kettle.x, kettle.y);
  game_->RunFor(500);
  game_->MoveMouse(kNowhere.x, kNowhere.y);
  game_->RunFor(1200);
  EXPECT_EQ(lab.GetScriptVar("P07_COOKED"), 0) << "given up before the second was over";
  EXPECT_EQ(lab.GetScriptVar("P07_HOLD_OVER_HEAT"), 2);
  game_->MoveMouse(kettle.x, kettle.y);
  game_->RunFor(1200);
  EXPECT_EQ(lab.GetScriptVar("P07_COOKED"), 1);
  game_->RunFor(2000);
  EXPECT_EQ(lab.GetScriptVar("P07_COOKING_COMPLETE"), 1);
  EXPECT_EQ(Held(), Id("LAB_FORGETMENOTCURSOR"));
  EXPECT_TRUE(screen_->bar_->locked_) << "the cooked flower cannot be let go";
  game_->SavePicture("lab_visit_7_forget_me_not_cooked");
  // Nowhere to go but the bowl: a click on nothing keeps it, the kettle
  // takes it without doing anything.
  game_->Click(kNowhere.x, kNowhere.y);
  game_->RunFor(300);
  EXPECT_EQ(Held(), Id("LAB_FORGETMENOTCURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_POT")));
  EXPECT_EQ(Held(), Id("LAB_FORGETMENOTCURSOR"));
  EXPECT_EQ(State("P07_TOADSTOOL"), kStateVisible) << "no reset";
  // Into the bowl: the tears come after two seconds and show after three.
  ASSERT_NO_FATAL_FAILURE(Play(Drop("P07_BOWL")));
  EXPECT_TRUE(lab.busy_);
  EXPECT_EQ(State("LAB_LADLE"), kStateActive);
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_LADLE")));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_POT")));
  ASSERT_TRUE(game_->RunUntil([&] { return Held() == Id("P07_LADLEWATER"); }, 3000));
  ASSERT_NE(State("P07_FORGETDROPS"), kStateVisible) << "the tears are not in yet";
  EXPECT_TRUE(lab.busy_);
  ASSERT_NO_FATAL_FAILURE(Play(Drop("P07_BOWL")));
  EXPECT_EQ(Held(), Id("P07_LADLEWATER")) << "the busy bowl refuses the water";
  EXPECT_EQ(State("P07_TOADSTOOL"), kStateVisible) << "no reset";
  ASSERT_TRUE(game_->RunUntil([&] { return State("P07_FORGETDROPS") == kStateVisible && !lab.busy_; }, 3000));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("P07_BOWL")));
  EXPECT_TRUE(game_->RunUntil([&] { return State("P07_GOO") == kStateVisible; }, 4000));
}

// Visit 8: the eye dropper is not filled while the bunny is not on the
// table (a filled dropper, locked on the pointer, would have nowhere to
// go): it goes back to the shelf and nothing is spoiled. Once filled it is
// locked on the pointer until it feeds the bunny.
TEST_F(LabVisitWalk, Visit8FillsTheDropperOnlyForTheBunny) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit8));
  for (const char* jar : {"LAB_BDDBIRDSNEST", "LAB_MMGHUMMINGBIRDKISS", "LAB_QMALILACNECTAR", "LAB_HSPTEALEAVES"}) {
    ASSERT_NO_FATAL_FAILURE(Play(Grab(jar)));
    ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_POT")));
  }
  EXPECT_EQ(State("P08_TEALEAVESWATER"), kStateVisible) << "the last one's water shows";
  EXPECT_EQ(State("P08_BIRDSNESTWATER"), kStateNotInScene);
  EXPECT_NE(State("P08_BUNNYWATER"), kStateVisible);
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_HTHWITCHHAZEL")));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_POT")));
  EXPECT_EQ(State("P08_BUNNYWATER"), kStateVisible) << "the fifth makes the bunny water";
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_BFIEYEDROPPER")));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_POT")));
  game_->RunFor(1500);
  EXPECT_EQ(Held(), -1);
  EXPECT_EQ(State("LAB_BFIEYEDROPPER"), kStateActive) << "back on the shelf";
  EXPECT_EQ(State("P08_DROPPERFILL"), kStateNotInScene);
  EXPECT_EQ(State("P08_BUNNYWATER"), kStateVisible) << "nothing spoiled";
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_WWSBUNNIES")));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_TABLE")));
  ASSERT_NO_FATAL_FAILURE(Play(Until("P08_BUNNYNORMAL", kStateActive)));
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_BFIEYEDROPPER")));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_POT")));
  ASSERT_TRUE(game_->RunUntil([&] { return Held() == Id("P08_DROPPERFILL"); }, 3000));
  EXPECT_TRUE(screen_->bar_->locked_);
  game_->Click(kNowhere.x, kNowhere.y);
  game_->RunFor(300);
  EXPECT_EQ(Held(), Id("P08_DROPPERFILL")) << "locked on the pointer";
  ASSERT_NO_FATAL_FAILURE(Play(Drop("P08_BUNNYNORMAL")));
  EXPECT_TRUE(game_->RunUntil([&] { return State("P08_BUNNYGOLD") == kStateVisible; }, 6000));
}

// Visit 9 opens with Pleasant Delusions in progress and its card not yet
// the player's: nothing flies to the shelf and the recipe book stays shut;
// the jars, the kettle and the book are locked until the card is earned,
// before the potion is brewed, and closed. A card of another potion
// closing frees nothing.
TEST_F(LabVisitWalk, Visit9EarnsItsCardBeforeTheBrewAndIsLockedUntilThen) {
  visit_number_ = 9;
  ASSERT_NO_FATAL_FAILURE(Open(kVisit9));
  CGameLabLayer& lab = Lab();
  const ProgressRecord& progress = CurrentUser.Progress.Working;
  EXPECT_EQ(progress.InProgressPotion, 8);
  EXPECT_TRUE(lab.pending_reveals_.empty()) << "every ingredient is in the lab already";
  EXPECT_EQ(lab.GetBookObjectName(), std::string_view("LAB_BOOKCLOSED"));
  EXPECT_EQ(State("LAB_BOOKCLOSED"), kStateVisible);
  EXPECT_EQ(State("LAB_POT"), kStateVisible);
  for (const char* jar : {"LAB_DVIANGELICA", "LAB_HTHEYEOFNEWT", "LAB_SCLSPRITES"}) EXPECT_EQ(State(jar), kStateVisible);
  ASSERT_NO_FATAL_FAILURE(Play(Talk("LAB9_CONVO_INTRO")));
  ASSERT_NO_FATAL_FAILURE(Play(Until("LAB_BLANKCARD", kStateActive)));
  EXPECT_FALSE(screen_->book_->IsVisible()) << "the book did not open";
  const POINT jar = lab.GetObjectCenter("LAB_DVIANGELICA");
  game_->Click(jar.x, jar.y);
  game_->RunFor(400);
  EXPECT_EQ(Held(), -1) << "the jars are inert before the card";
  ASSERT_NO_FATAL_FAILURE(Play(ClickOn("LAB_BLANKCARD")));
  EXPECT_TRUE(progress.PotionCardAcquired[8]) << "the card comes first";
  EXPECT_FALSE(progress.PotionAcquired[8]);
  EXPECT_EQ(progress.InProgressPotion, 8);
  // Another potion's card frees nothing.
  lab.OnScriptEvent(ScriptEvent{"POTION_CARD_CLOSED", "CALLBACK", "POTION_CRY_UNCLE"});
  EXPECT_EQ(State("LAB_POT"), kStateVisible);
  ASSERT_NO_FATAL_FAILURE(Play(CloseCard()));
  game_->RunFor(300);
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  EXPECT_EQ(lab.GetBookObjectName(), std::string_view("LAB_BOOKOPEN"));
  EXPECT_EQ(State("LAB_BOOKOPEN"), kStateActive);
  for (const char* jar : {"LAB_DVIANGELICA", "LAB_HTHEYEOFNEWT", "LAB_SCLSPRITES"}) EXPECT_EQ(State(jar), kStateActive);
}

// Visit 10: the invitation is put away by any click, with something held
// too; the gnome's last words then end the visit. The hint counts the
// pestle only once all five are in the mortar.
TEST_F(LabVisitWalk, Visit10PutsTheInvitationAwayWithAnItemHeld) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit10));
  CGameLabLayer& lab = Lab();
  EXPECT_FALSE(Script().can_grab(lab, "LAB_BADBLOODCURSOR")) << "no mortar yet";
  EXPECT_FALSE(Script().can_grab(lab, "LAB_HAMMERCURSOR"));
  ASSERT_NO_FATAL_FAILURE(PlayAll(kVisit10.recipe, 3));
  EXPECT_TRUE(Script().can_grab(lab, "LAB_BADBLOODCURSOR"));
  EXPECT_FALSE(Script().on_object_click(lab, "P10_PESTALWAITING", "", true)) << "the hint leaves the pestle";
  ASSERT_NO_FATAL_FAILURE(PlayAll(kVisit10.recipe, kVisit10.recipe.size(), 3));
  ASSERT_NO_FATAL_FAILURE(PlayAll(kVisit10.after, 2));
  game_->RunFor(1500);
  game_->SavePicture("lab_visit_10_invitation");
  EXPECT_FALSE(screen_->no_save_) << "the visit ends only with the last words";
  EXPECT_TRUE(Script().on_object_click(lab, "P10_GARDENPARTYINVITE", "LAB_HAMMERCURSOR", false));
  EXPECT_EQ(State("P10_GARDENPARTYINVITE"), kStateNotInScene);
  ASSERT_NO_FATAL_FAILURE(Play(Talk("LAB10_CONVO_OUTRO2")));
  EXPECT_TRUE(screen_->no_save_);
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(game_->Top<CPotionCardScreen>(), nullptr) << "no card with this visit";
}

// Visit 11: the ladle is not filled before the pan stands on the table (its
// water, locked on the pointer, would have nowhere to go): it goes back to
// its place. Once the water is on the pointer, it can only go into the pan;
// let go anywhere else it spoils the potion, which frees the pointer, and
// the visit goes on from the start.
TEST_F(LabVisitWalk, Visit11FillsTheLadleOnlyForThePanAndAWrongPourResets) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit11));
  CGameLabLayer& lab = Lab();
  EXPECT_FALSE(Script().on_object_click(lab, "LAB_LADLE", "", true)) << "the hint leaves the ladle before the pan";
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_LADLE")));
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_POT")));
  game_->RunFor(1500);
  EXPECT_EQ(Held(), -1);
  EXPECT_EQ(State("LAB_LADLE"), kStateActive) << "back in its place";
  EXPECT_EQ(State("P11_LADLEWATER"), kStateNotInScene);
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  ASSERT_NO_FATAL_FAILURE(PlayAll(kVisit11.recipe, 5));
  ASSERT_TRUE(game_->RunUntil([&] { return Held() == Id("P11_LADLEWATER"); }, 3000));
  EXPECT_TRUE(screen_->bar_->locked_);
  game_->Click(kNowhere.x, kNowhere.y);
  game_->RunFor(300);
  EXPECT_EQ(Held(), Id("P11_LADLEWATER")) << "locked on the pointer";
  ASSERT_NO_FATAL_FAILURE(Play(Drop("LAB_SCLBARNACLEBEARDS")));
  game_->RunFor(500);
  EXPECT_EQ(Held(), -1);
  EXPECT_EQ(State("P11_PAN"), kStateNotInScene);
  EXPECT_EQ(State("LAB_SAUCEPAN"), kStateActive);
  EXPECT_EQ(State("LAB_LADLE"), kStateActive);
  ASSERT_NO_FATAL_FAILURE(PlayAll(kVisit11.recipe, kVisit11.recipe.size()));
  EXPECT_TRUE(game_->RunUntil([&] { return CurrentUser.Progress.Working.PotionAcquired[10]; }, 5000));
}

}  // namespace
