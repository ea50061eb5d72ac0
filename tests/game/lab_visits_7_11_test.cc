// Lab visits 7 to 11 on the data set, by their own scripts: each visit is
// opened from the progress the story gives it (the earlier potions made,
// the ingredients of its own collected), its opening is played (the
// presentation, the reveal, the recipe book), its recipe is brewed by
// clicks at drawn pixels, and its end is checked: the potion made, the
// card it gives, the flags in the progress and the way out to the map.
// Each walk-through also spoils the potion once by a wrong drop halfway,
// and then brews it from the start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lab/cards/potion_card_layer.h"
#include "lab_visit_walk.h"
#include "play/hints/hint_once.h"

namespace {

using game_test::ClickOn;
using game_test::CloseCard;
using game_test::Grab;
using game_test::LabBrew;
using game_test::LabBrewFor;
using game_test::LabStep;
using game_test::Put;
using game_test::Talk;
using game_test::Until;
using Step = LabStep;

// A visit's walk-through: its steps are the brew's; the wrong drop halfway
// and what a reset clears are the test's.
struct Visit {
  const char* what;
  int32_t visit;
  size_t wrong_after;  // recipe steps played before the wrong drop
  Step wrong_grab, wrong_drop;
  std::vector<const char*> variables;  // the script's variables, cleared by a reset
  const LabBrew& Brew() const { return LabBrewFor(visit); }
};
void PrintTo(const Visit* visit, std::ostream* out) { *out << "visit " << visit->visit + 1; }

class StoryLabVisit : public game_test::LabVisitWalk {
 protected:
  void Open(const Visit& visit) { OpenAsTheStoryLeavesIt(visit.visit); }

  void Walk(const Visit& visit) {
    SCOPED_TRACE(visit.what);
    const LabBrew& brew = visit.Brew();
    const std::string picture = "lab_visit_" + std::to_string(visit.visit + 1);
    ASSERT_NO_FATAL_FAILURE(Open(visit));
    ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
    ASSERT_NO_FATAL_FAILURE(Play(brew.before));
    // The hint finds the first step of the recipe.
    EXPECT_TRUE(Lab().ShowAdventureHint()) << "the hint finds nothing to do";
    game_->RunFor(3000);
    // Halfway, a wrong drop spoils the potion (the reset's hint has been
    // seen): the pointer is free and the visit's things are as they were.
    CurrentUser.ShownHintBits |= hint_bits::kPotionReset;
    ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, 0, visit.wrong_after));
    game_->SavePicture(picture + "_halfway");
    ASSERT_NO_FATAL_FAILURE(Play(visit.wrong_grab));
    ASSERT_NO_FATAL_FAILURE(Play(visit.wrong_drop));
    game_->RunFor(1500);
    EXPECT_EQ(Held(), -1) << "the reset empties the pointer";
    for (const char* variable : visit.variables) {
      EXPECT_EQ(Lab().GetScriptVar(variable), 0) << variable << " is cleared by the reset";
    }
    for (const Step& step : brew.recipe) {
      if (step.what == game_test::LabDo::kGrab && CGameLabLayer::FindLabIngredient(step.name.c_str()) != kNoIngredient) {
        EXPECT_EQ(State(step.name.c_str()), kStateActive) << step.name << " is back on the shelf";
      }
    }
    // Brewed from the start.
    ASSERT_NO_FATAL_FAILURE(Play(brew.recipe));
    game_->SavePicture(picture + "_brewed");
    // Up to the last words, and the map by the door glows.
    ASSERT_NO_FATAL_FAILURE(Play(brew.after));
    game_->RunFor(300);
    const ProgressRecord& progress = CurrentUser.Progress.Working;
    EXPECT_TRUE(progress.PotionAcquired[brew.potion]);
    EXPECT_EQ(progress.LastAcquiredPotion, brew.potion);
    EXPECT_EQ(progress.InProgressPotion, brew.next_potion);
    if (story::IsPotion(brew.card)) {
      EXPECT_TRUE(progress.PotionCardAcquired[brew.card]);
    }
    EXPECT_EQ(State("LAB_MAP"), kStateActive);
    EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
    EXPECT_TRUE(screen_->no_save_) << "the visit is complete";
    EXPECT_NE(Lab().FindFrameProcessor(Id("ANI_LAB_MAP_GLOW")), nullptr) << "the map glows";
    game_->RunFor(500);
    game_->SavePicture(picture + "_done");
    ClickObject("LAB_MAP");
    EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  }

  // The visit opened and its opening played, up to its recipe.
  void OpenAtRecipe(const Visit& visit) {
    ASSERT_NO_FATAL_FAILURE(Open(visit));
    ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
    ASSERT_NO_FATAL_FAILURE(Play(visit.Brew().before));
    CurrentUser.ShownHintBits |= hint_bits::kPotionReset;
  }
};

// Lab visit 7, Sweet Dreams: the raw forget-me-not dropped into the bowl.
const Visit kVisit7{"visit 7: Sweet Dreams, then the card of Lucky Bunny", 6, 12, Grab("LAB_SROFORGETMENOT"),
                    Put("P07_BOWL"), {"P07_COOKED", "P07_COOKING_COMPLETE", "P07_READY_FOR_LOLLIPOPS"}};
// Lab visit 8, Lucky Bunny: the eye dropper before the bunny water shows.
const Visit kVisit8{"visit 8: Lucky Bunny, then the card of Cry Uncle", 7, 6, Grab("LAB_BFIEYEDROPPER"), Put("LAB_POT"),
                    {}};
// Lab visit 9, Pleasant Delusions, whose card comes before the brew: the
// sprites before the delusions water shows.
const Visit kVisit9{"visit 9: the card of Pleasant Delusions, then the potion", 8, 4, Grab("LAB_SCLSPRITES"),
                    Put("LAB_POT"), {}};
// Lab visit 10, Cry Uncle: the pestle before all five are in the mortar.
const Visit kVisit10{"visit 10: Cry Uncle, then the garden-party invitation", 9, 7, Grab("P10_PESTALWAITING"),
                     Put("P10_MORTAR"), {}};
// Lab visit 11, O2U: the dragon breath before all five are in the bowl.
const Visit kVisit11{"visit 11: O2U", 10, 13, Grab("LAB_FKHDRAGONBREATH"), Put("P11_PAN"), {"P11_READYFORDRAGONBREATH"}};

// The walk-through table: a row a visit.
class LabVisitRow : public StoryLabVisit, public ::testing::WithParamInterface<const Visit*> {};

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

// Visit 7: the forget-me-not held over the cauldron for less than a second
// does not cook; held there a second, it cooks, and comes back on the
// pointer locked there and weeping; the cauldron does nothing more with it.
// Dropped into the bowl it weeps, and the bowl stays busy until the tears
// show: the ladle's water poured in before that is refused, not a spoiled
// potion.
TEST_F(StoryLabVisit, Visit7CooksTheForgetMeNotOverTheKettleAndWaitsForItsTears) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit7));
  CGameLabLayer& lab = Lab();
  // Before the bowl, the hint takes none of its contents.
  EXPECT_FALSE(Script().can_grab(lab, "LAB_TOADSTOOLCURSOR"));
  EXPECT_FALSE(Script().can_grab(lab, "LAB_FORGETMENOTCURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(kVisit7.Brew().recipe, 0, 12));
  EXPECT_TRUE(Script().can_grab(lab, "LAB_FORGETMENOTCURSOR"));
  EXPECT_FALSE(Script().can_grab(lab, "LAB_LOLLICURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_SROFORGETMENOT")));
  const POINT cauldron = PointOnObject("LAB_POT");
  game_->MoveMouse(cauldron.x, cauldron.y);
  game_->RunFor(500);
  game_->MoveMouse(kNowhere.x, kNowhere.y);
  game_->RunFor(1200);
  EXPECT_EQ(lab.GetScriptVar("P07_COOKED"), 0) << "given up before the second was over";
  EXPECT_EQ(lab.GetScriptVar("P07_HOLD_OVER_HEAT"), 2);
  game_->MoveMouse(cauldron.x, cauldron.y);
  game_->RunFor(1200);
  EXPECT_EQ(lab.GetScriptVar("P07_COOKED"), 1);
  game_->RunFor(2000);
  EXPECT_EQ(lab.GetScriptVar("P07_COOKING_COMPLETE"), 1);
  EXPECT_EQ(Held(), Id("LAB_FORGETMENOTCURSOR"));
  EXPECT_TRUE(screen_->bar_->locked_) << "the cooked flower cannot be let go";
  game_->SavePicture("lab_visit_7_forget_me_not_cooked");
  // Nowhere to go but the bowl: a click on nothing keeps it, the cauldron
  // takes it without doing anything.
  game_->Click(kNowhere.x, kNowhere.y);
  game_->RunFor(300);
  EXPECT_EQ(Held(), Id("LAB_FORGETMENOTCURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_POT")));
  EXPECT_EQ(Held(), Id("LAB_FORGETMENOTCURSOR"));
  EXPECT_EQ(State("P07_TOADSTOOL"), kStateVisible) << "no reset";
  // Into the bowl: the tears come after two seconds and show after three.
  ASSERT_NO_FATAL_FAILURE(Play(Put("P07_BOWL")));
  EXPECT_TRUE(lab.busy_);
  EXPECT_EQ(State("LAB_LADLE"), kStateActive);
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_LADLE")));
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_POT")));
  ASSERT_TRUE(game_->RunUntil([&] { return Held() == Id("P07_LADLEWATER"); }, 3000));
  ASSERT_NE(State("P07_FORGETDROPS"), kStateVisible) << "the tears are not in yet";
  EXPECT_TRUE(lab.busy_);
  ASSERT_NO_FATAL_FAILURE(Play(Put("P07_BOWL")));
  EXPECT_EQ(Held(), Id("P07_LADLEWATER")) << "the busy bowl refuses the water";
  EXPECT_EQ(State("P07_TOADSTOOL"), kStateVisible) << "no reset";
  ASSERT_TRUE(game_->RunUntil([&] { return State("P07_FORGETDROPS") == kStateVisible && !lab.busy_; }, 3000));
  ASSERT_NO_FATAL_FAILURE(Play(Put("P07_BOWL")));
  EXPECT_TRUE(game_->RunUntil([&] { return State("P07_GOO") == kStateVisible; }, 4000));
}

// Visit 8: the eye dropper is not filled while the bunny is not on the
// table (a filled dropper, locked on the pointer, would have nowhere to
// go): it goes back to the shelf and nothing is spoiled. Once filled it is
// locked on the pointer until it feeds the bunny.
TEST_F(StoryLabVisit, Visit8FillsTheDropperOnlyForTheBunny) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit8));
  for (const char* jar : {"LAB_BDDBIRDSNEST", "LAB_MMGHUMMINGBIRDKISS", "LAB_QMALILACNECTAR", "LAB_HSPTEALEAVES"}) {
    ASSERT_NO_FATAL_FAILURE(Play(Grab(jar)));
    ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_POT")));
  }
  EXPECT_EQ(State("P08_TEALEAVESWATER"), kStateVisible) << "the last one's water shows";
  EXPECT_EQ(State("P08_BIRDSNESTWATER"), kStateNotInScene);
  EXPECT_NE(State("P08_BUNNYWATER"), kStateVisible);
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_HTHWITCHHAZEL")));
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_POT")));
  EXPECT_EQ(State("P08_BUNNYWATER"), kStateVisible) << "the fifth makes the bunny water";
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_BFIEYEDROPPER")));
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_POT")));
  game_->RunFor(1500);
  EXPECT_EQ(Held(), -1);
  EXPECT_EQ(State("LAB_BFIEYEDROPPER"), kStateActive) << "back on the shelf";
  EXPECT_EQ(State("P08_DROPPERFILL"), kStateNotInScene);
  EXPECT_EQ(State("P08_BUNNYWATER"), kStateVisible) << "nothing spoiled";
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_WWSBUNNIES")));
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_TABLE")));
  ASSERT_NO_FATAL_FAILURE(Play(Until("P08_BUNNYNORMAL", kStateActive)));
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_BFIEYEDROPPER")));
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_POT")));
  ASSERT_TRUE(game_->RunUntil([&] { return Held() == Id("P08_DROPPERFILL"); }, 3000));
  EXPECT_TRUE(screen_->bar_->locked_);
  game_->Click(kNowhere.x, kNowhere.y);
  game_->RunFor(300);
  EXPECT_EQ(Held(), Id("P08_DROPPERFILL")) << "locked on the pointer";
  ASSERT_NO_FATAL_FAILURE(Play(Put("P08_BUNNYNORMAL")));
  EXPECT_TRUE(game_->RunUntil([&] { return State("P08_BUNNYGOLD") == kStateVisible; }, 6000));
}

// Visit 9 opens with Pleasant Delusions in progress and its card not yet
// the player's: nothing flies to the shelf and the recipe book stays shut;
// the jars, the cauldron and the book are locked until the card is earned,
// before the potion is brewed, and closed. A card of another potion
// closing frees nothing.
TEST_F(StoryLabVisit, Visit9EarnsItsCardBeforeTheBrewAndIsLockedUntilThen) {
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
TEST_F(StoryLabVisit, Visit10PutsTheInvitationAwayWithAnItemHeld) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit10));
  CGameLabLayer& lab = Lab();
  EXPECT_FALSE(Script().can_grab(lab, "LAB_BADBLOODCURSOR")) << "no mortar yet";
  EXPECT_FALSE(Script().can_grab(lab, "LAB_HAMMERCURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(kVisit10.Brew().recipe, 0, 3));
  EXPECT_TRUE(Script().can_grab(lab, "LAB_BADBLOODCURSOR"));
  EXPECT_FALSE(Script().on_object_click(lab, "P10_PESTALWAITING", "", true)) << "the hint leaves the pestle";
  ASSERT_NO_FATAL_FAILURE(Play(kVisit10.Brew().recipe, 3));
  ASSERT_NO_FATAL_FAILURE(Play(kVisit10.Brew().after, 0, 2));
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
TEST_F(StoryLabVisit, Visit11FillsTheLadleOnlyForThePanAndAWrongPourResets) {
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit11));
  CGameLabLayer& lab = Lab();
  EXPECT_FALSE(Script().on_object_click(lab, "LAB_LADLE", "", true)) << "the hint leaves the ladle before the pan";
  ASSERT_NO_FATAL_FAILURE(Play(Grab("LAB_LADLE")));
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_POT")));
  game_->RunFor(1500);
  EXPECT_EQ(Held(), -1);
  EXPECT_EQ(State("LAB_LADLE"), kStateActive) << "back in its place";
  EXPECT_EQ(State("P11_LADLEWATER"), kStateNotInScene);
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  ASSERT_NO_FATAL_FAILURE(Play(kVisit11.Brew().recipe, 0, 5));
  ASSERT_TRUE(game_->RunUntil([&] { return Held() == Id("P11_LADLEWATER"); }, 3000));
  EXPECT_TRUE(screen_->bar_->locked_);
  game_->Click(kNowhere.x, kNowhere.y);
  game_->RunFor(300);
  EXPECT_EQ(Held(), Id("P11_LADLEWATER")) << "locked on the pointer";
  ASSERT_NO_FATAL_FAILURE(Play(Put("LAB_SCLBARNACLEBEARDS")));
  game_->RunFor(500);
  EXPECT_EQ(Held(), -1);
  EXPECT_EQ(State("P11_PAN"), kStateNotInScene);
  EXPECT_EQ(State("LAB_SAUCEPAN"), kStateActive);
  EXPECT_EQ(State("LAB_LADLE"), kStateActive);
  ASSERT_NO_FATAL_FAILURE(Play(kVisit11.Brew().recipe));
  EXPECT_TRUE(game_->RunUntil([&] { return CurrentUser.Progress.Working.PotionAcquired[10]; }, 5000));
}

// Visits 7 and 11 show one picture of the full ladle under ids of their
// own. With visit 7's lab opened and left earlier in the session, visit
// 11's full ladle still has its picture and its pixels on the pointer, and
// the pan takes it.
TEST_F(StoryLabVisit, Visit11PoursItsLadleIntoThePanAfterVisit7InTheSameSession) {
  ASSERT_NO_FATAL_FAILURE(Open(kVisit7));
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit11));
  ASSERT_NO_FATAL_FAILURE(Play(kVisit11.Brew().recipe, 0, 5));
  ASSERT_TRUE(game_->RunUntil([&] { return Held() == Id("P11_LADLEWATER"); }, 3000));
  RECT part{};
  bool packed = false;
  EXPECT_NE(Lab().ResolveImage(Id("P11_LADLEWATER"), part, packed), nullptr) << "the full ladle has its picture";
  const InventorySlot* held = screen_->bar_->held_slot_;
  ASSERT_NE(held, nullptr);
  ASSERT_NE(held->hit_mask, nullptr) << "the full ladle has its pixels";
  EXPECT_EQ(held->hit_mask->width, held->scene_width);
  // Over the pan, the ladle's pixels meet the pan's.
  const std::optional<POINT> at = player_->DropPointOn("P11_PAN");
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(Lab().scene()->FindAdventureObjectAt(at->x - held->scene_width / 2, at->y - held->scene_height / 2,
                                                 held->hit_mask.get(), Lab()),
            Lab().scene()->FindAdventureObject(Id("P11_PAN")));
  ASSERT_NO_FATAL_FAILURE(Play(kVisit11.Brew().recipe, 5, 8));
  EXPECT_EQ(Held(), -1) << "the pan took the water";
  EXPECT_EQ(State("P11_WATER"), kStateVisible);
}

}  // namespace

namespace {

// The bar tells a click from a drag by the input's own times, not by when
// the game reads them: a press and release 100 ms apart, read across a
// stalled frame of 500 ms, are a click and the jar stays on the pointer;
// 400 ms apart they are a drag, let go over the shelf, and the jar goes back.
struct StalledPress {
  const char* name;
  uint32_t held_ms;
  bool carried;
};
void PrintTo(const StalledPress& press, std::ostream* out) { *out << press.name; }

class JarPressAcrossAStall : public StoryLabVisit, public ::testing::WithParamInterface<StalledPress> {};

TEST_P(JarPressAcrossAStall, IsTimedByItsEvents) {
  const StalledPress& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenAtRecipe(kVisit8));
  const char* jar = "LAB_BDDBIRDSNEST";
  const POINT at = PointOnObject(jar);
  game_->MoveMouse(at.x, at.y);
  const uint32_t pressed = game_->Now();
  game_->input_time = pressed;
  game_->MouseDown(at.x, at.y);
  const int32_t lifted = Held();
  ASSERT_NE(lifted, -1) << "the press takes the jar";
  // A long frame before the release is read.
  game_->clock().Advance(500);
  game_->Frame();
  game_->input_time = pressed + c.held_ms;
  game_->MouseUp(at.x, at.y);
  game_->input_time.reset();
  game_->RunFor(1500);
  if (c.carried) {
    EXPECT_EQ(Held(), lifted) << "a click keeps the jar on the pointer";
  } else {
    EXPECT_EQ(Held(), -1) << "a drag let go over nothing ends";
    EXPECT_EQ(State(jar), kStateActive) << "back on the shelf";
  }
}

INSTANTIATE_TEST_SUITE_P(Bar, JarPressAcrossAStall,
                         ::testing::Values(StalledPress{"click", 100, true}, StalledPress{"drag", 400, false}),
                         [](const ::testing::TestParamInfo<StalledPress>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
