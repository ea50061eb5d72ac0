// Lab visits 2 to 6 on the built data set, played to their end by clicks at
// drawn pixels: each visit opens from the progress the story gives it (its
// potion in progress, its ingredients collected, the earlier potions made),
// its ingredients fly to the shelf, the recipe book opens by itself and is
// closed, and the recipe is followed step by step as the gnome tells it.
// Each walk is played once straight through and once with a wrong drop in
// the middle, after which the potion starts again and can still be made.
#include <gtest/gtest.h>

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
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace {

using game_test::FrontDoorGame;
using game_test::OpenVisit;
using game_test::PointOn;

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
  std::vector<std::string> steps;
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
     {"~talk LAB2_CONVO1", "grab LAB_TEACUP", "~talk LAB2_CONVO1", "drop LAB_TABLE", "~talk LAB2_CONVO1",
      "until P02_CUPTABLE=0", "grab LAB_BBDCRYSTAL", "drop P02_CUPTABLE",
      "until P02_CRYSTALINCUP=8", "grab LAB_SROFORGETMENOT", "drop LAB_POT", "var P02_COOKING_COMPLETE=1",
      "picture lab_visit2_cooked", "drop P02_CUPTABLE", "wait 2500", "picture lab_visit2_tears",
      "until P02_CRYSTALANI03=8", "grab LAB_SUGAR", "drop P02_CUPTABLE", "wait 1500", "picture lab_visit2_making",
      "until LAB_MAP=0", "wait 2500", "picture lab_visit2_card_on_the_book", "talk LAB2_CONVO2", "until LAB_MAP=8", "shelf", "talk LAB2_CONVO3", "until LAB_MAP=0",
      "picture lab_visit2_done"},
     9,
     "LAB_SROFORGETMENOT",
     "P02_CUPTABLE",
     kNoPotion,
     kNoPotion,
     false},
    {"visit 3 mixes Shrink Shrank Shrunk in the thimble",
     2,
     1,
     {"~talk LAB3_CONVO_INTRO", "grab LAB_THIMBLE", "drop LAB_TABLE", "until P03_THIMBLE=0",
      "grab LAB_GUHCATERPILLARFUR", "drop P03_THIMBLE", "grab LAB_MMGBEESKNEES", "drop P03_THIMBLE",
      "grab LAB_ADACHICKWEED", "drop P03_THIMBLE", "until LAB_ADACHICKWEED=0", "grab LAB_ADACHICKWEED",
      "drop P03_THIMBLE", "picture lab_visit3_thimble", "grab LAB_BFIEYEDROPPER", "drop LAB_POT",
      "var P03_EYEDROPPERFULL=1", "picture lab_visit3_dropper", "drop P03_THIMBLE", "wait 3500",
      "picture lab_visit3_gold_steam", "until P03_THIMBLEGOLDWATER=8", "grab LAB_ATOMIZER", "drop P03_THIMBLE",
      "wait 1200", "picture lab_visit3_pouring", "until LAB_MAP=0", "wait 1500",
      "picture lab_visit3_card_on_the_book", "talk LAB3_CONVO", "picture lab_visit3_done"},
     8,
     "LAB_BFIEYEDROPPER",
     "P03_THIMBLE",
     kNoPotion,
     kNoPotion,
     false},
    {"visit 4 brews Bright Idea in the cauldron and the beehive, and gives the card of Hoi Polloi",
     3,
     2,
     {"~talk LAB4_CONVO_INTRO", "grab LAB_SRODEWDROPS", "drop LAB_POT", "grab LAB_HTHEYEOFNEWT", "drop LAB_POT",
      "grab LAB_HSPLIGHTENINGASH", "drop LAB_POT", "grab LAB_BBDCRYSTAL", "drop LAB_POT", "until LAB_LADLE=0",
      "picture lab_visit4_lightning", "grab LAB_MMGBEEHIVE", "drop LAB_TABLE", "until P04_BEEHIVE=0",
      "click LAB_LADLE", "drop LAB_POT", "until P04_LADLEFULL=7", "drop P04_BEEHIVE", "until P04_BEEHIVEPOTION=0",
      "picture lab_visit4_beehive", "grab LAB_RSMMATCHBOX", "drop P04_BEEHIVEPOTION", "var P04_BLUEMATCHCOUNT=1",
      "grab LAB_RSMMATCHBOX", "drop P04_BEEHIVEPOTION", "var P04_BLUEMATCHCOUNT=2", "grab LAB_RSMMATCHBOX",
      "drop P04_BEEHIVEPOTION", "wait 1500", "picture lab_visit4_card_on_the_book", "until LAB_BLANKCARD=0",
      "talk LAB4_CONVO_CARD1", "picture lab_visit4_mysterious_card", "click LAB_BLANKCARD", "card",
      "talk LAB4_CONVO_CARD2", "until LAB_MAP=0", "picture lab_visit4_done"},
     11,
     "LAB_MMGBEEHIVE",
     "LAB_POT",
     3,
     3,
     false},
    {"visit 5 seals a mockingbird's song in a beaker for Hoi Polloi and ends on the interlude comic",
     4,
     3,
     {"~talk LAB5_CONVO_INTRO", "grab LAB_BBDBEAKER", "drop LAB_TABLE", "until P05_BEAKER=0", "grab LAB_SRODEWDROPS",
      "drop P05_BEAKER", "grab LAB_NBFUNICORNFLAKES", "drop P05_BEAKER", "until P05_UNICORNFLAKES=8",
      "grab LAB_BMBDANDELION", "drop P05_BEAKER", "grab LAB_WWSSUNFLOWERSEEDS", "drop P05_BEAKER",
      "until P05_WATER=8", "picture lab_visit5_filled", "grab LAB_ADAMOCKINGBIRD", "drop P05_BEAKER",
      "until P05_NOTE03=8", "picture lab_visit5_singing", "click P05_BEAKER", "until P05_MOCKINGBIRDSING=9",
      "grab LAB_CORKCURSOR", "drop P05_BEAKER", "until P05_CORK=8", "click P05_BEAKER", "drop LAB_POT",
      "until P05_KETTLEBEAKERBLUEOL=0", "picture lab_visit5_boiled", "click P05_KETTLEBEAKERBLUEOL",
      "drop LAB_TABLE", "wait 2600", "picture lab_visit5_seeds_rising", "talk LAB5_CONVO_OUTRO"},
     11,
     "LAB_CORKCURSOR",
     "P05_BEAKER",
     kNoPotion,
     kNoPotion,
     true},
    {"visit 6 grinds Giddy Greedy in the mortar for a pixie, and gives the card of Sweet Dreams",
     5,
     4,
     {"grab LAB_MORTARANDPESTLE", "drop LAB_TABLE", "until P06_MORTAR=0", "grab LAB_GUHSPIDERWEBS",
      "drop P06_MORTAR", "grab LAB_MDDPIXIEDUST", "drop P06_MORTAR", "until P06_PIXIEDUST=8", "grab LAB_DVIANGELICA",
      "drop P06_MORTAR", "picture lab_visit6_mortar", "click P06_PESTALWAITING", "drop P06_MORTAR",
      "until P06_DUST=8", "grab LAB_BMBSNAKEEYES", "drop P06_MORTAR", "until LAB_BMBSNAKEEYES=0",
      "grab LAB_BMBSNAKEEYES", "drop P06_MORTAR", "until LAB_BMBSNAKEEYES=0", "grab LAB_BMBSNAKEEYES",
      "drop P06_MORTAR", "until P06_EYE03=8", "picture lab_visit6_eyes", "grab LAB_SCLSPRITES", "drop P06_MORTAR",
      "wait 2200", "picture lab_visit6_pixie", "until LAB_BLANKCARD=0", "picture lab_visit6_card_on_the_book",
      "talk LAB6_CONVO_OUTRO1", "click LAB_BLANKCARD", "card", "talk LAB6_CONVO_OUTRO2", "until LAB_MAP=0",
      "picture lab_visit6_done"},
     3,
     "LAB_BMBSNAKEEYES",
     "P06_MORTAR",
     5,
     5,
     false},
};

// One visit opened from the progress the story gives it, and the words of
// its walk.
class LabVisitFixture : public ::testing::Test {
 protected:
  virtual const Walk& TheWalk() const = 0;
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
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
    screen_ = OpenVisit(*game_, kLabSceneIndex, walk.visit, new CGameLabScreen(false));
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }

  // The reveal, the book that opens by itself, and its closing.
  void PassTheBook() {
    CGameLabLayer& lab = Lab();
    ASSERT_TRUE(game_->RunUntil([&] { return lab.pending_reveals_.empty(); }, 15000));
    ASSERT_TRUE(game_->RunUntil([&] { return screen_->book_->IsVisible() && screen_->book_->alpha_ >= 255; }, 3000));
    game_->Click(512, 720);
    ASSERT_TRUE(game_->RunUntil([&] { return lab.book_seen_ && !screen_->book_->IsVisible(); }, 3000));
    game_->RunFor(800);
  }

  std::optional<POINT> PointOnObject(const std::string& name) {
    const CGameBaseObject* object = FindNamed(name);
    if (object == nullptr) return std::nullopt;
    return PointOn(Lab(), *object);
  }
  const CGameBaseObject* FindNamed(const std::string& name) {
    return Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name.c_str()));
  }
  // Where the pointer lets the held item go on the object, nearest its
  // middle, as a player aims: the carried picture meets the object there
  // before anything that lies over it (the book on the table).
  std::optional<POINT> DropPointOn(const std::string& name) {
    const CGameBaseObject* object = FindNamed(name);
    const InventorySlot* held = screen_->bar_->held_slot_;
    if (object == nullptr || held == nullptr || held->hit_mask == nullptr) return PointOnObject(name);
    const RECT& r = object->rect_;
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    std::optional<POINT> best;
    long best_distance = 0;
    for (int y = r.top; y < r.bottom; y += 3) {
      for (int x = r.left; x < r.right; x += 3) {
        const CAdventureObject* found = Lab().scene()->FindAdventureObjectAt(
            x - held->scene_width / 2, y - held->scene_height / 2, held->hit_mask.get(), Lab());
        if (found != object) continue;
        const long dx = x - middle.x;
        const long dy = y - middle.y;
        if (!best || dx * dx + dy * dy < best_distance) {
          best = POINT{x, y};
          best_distance = dx * dx + dy * dy;
        }
      }
    }
    return best ? best : PointOnObject(name);
  }
  void ClickOnObject(const std::string& name) {
    std::optional<POINT> at = PointOnObject(name);
    ASSERT_TRUE(at.has_value()) << name << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  void Drop(const std::string& name) {
    // The held item rides over to the target, rests there, and is let go.
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    std::optional<POINT> at = DropPointOn(name);
    ASSERT_TRUE(at.has_value()) << name << " takes no drop";
    game_->MoveMouse(at->x, at->y);
    game_->RunFor(100);
    game_->Click(at->x, at->y);
    game_->Frame();
  }

  CSMString Conversation() {
    CSMString id;
    screen_->effects_->GetConversationState(&id, nullptr);
    return id;
  }
  void Talk(const std::string& id) {
    CGameEffectsLayer& effects = *screen_->effects_;
    auto up = [&] { return effects.IsShowingLine() && effects.FacePanelProgress() == 255; };
    ASSERT_TRUE(game_->RunUntil([&] { return Conversation() == id.c_str() && up(); }, 15000))
        << id << " did not come; running: " << Conversation().c_str();
    for (int clicks = 0; clicks < 20 && Conversation() == id.c_str() && !effects.IsConversationPaused(); ++clicks) {
      game_->RunFor(400);
      game_->Click(kOnTheWall.x, kOnTheWall.y);
      game_->Frame();
    }
    game_->RunUntil([&] { return Conversation() != id.c_str() || up(); }, 3000);
  }

  void Step(const std::string& step) {
    SCOPED_TRACE(step);
    std::istringstream in(step);
    std::string word, arg;
    in >> word >> arg;
    CGameLabLayer& lab = Lab();
    const size_t eq = arg.find('=');
    if (word == "grab" || word == "click") {
      ClickOnObject(arg);
    } else if (word == "drop") {
      Drop(arg);
    } else if (word == "wait") {
      game_->RunFor(std::stoi(arg));
    } else if (word == "until") {
      const std::string name = arg.substr(0, eq);
      const int state = std::stoi(arg.substr(eq + 1));
      ASSERT_TRUE(game_->RunUntil([&] { return lab.GetObjectState(name.c_str()) == state; }, 15000))
          << name << " is in state " << lab.GetObjectState(name.c_str());
    } else if (word == "var") {
      const std::string name = arg.substr(0, eq);
      const int value = std::stoi(arg.substr(eq + 1));
      ASSERT_TRUE(game_->RunUntil([&] { return lab.GetScriptVar(name.c_str()) == value; }, 15000));
    } else if (word == "talk") {
      Talk(arg);
    } else if (word == "card") {
      auto* card = game_->WaitForScreen<CPotionCardScreen>(10000);
      ASSERT_NE(card, nullptr) << game_->DescribeScreens();
      ASSERT_TRUE(game_->RunUntil([&] { return card->card_->appeared_; }, 3000));
      game_->SavePicture(std::string("lab_visit") + std::to_string(TheWalk().visit + 1) + "_card");
      game_->Click(512, 384);
      ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000)) << game_->DescribeScreens();
    } else if (word == "shelf") {
      game_->MoveMouse(kOnShelfTab.x, kOnShelfTab.y);
      game_->RunFor(1500);
      game_->MoveMouse(kAwayFromShelf.x, kAwayFromShelf.y);
      game_->RunFor(1500);
    } else if (word == "picture") {
      game_->SavePicture(arg);
    } else {
      FAIL() << "no step " << word;
    }
  }

  void Play(const std::vector<std::string>& steps, size_t from, size_t to, bool again = false) {
    for (size_t i = from; i < to && i < steps.size(); ++i) {
      const bool first_time_only = steps[i][0] == '~';
      if (first_time_only && again) continue;
      SCOPED_TRACE("step " + std::to_string(i));
      Step(first_time_only ? steps[i].substr(1) : steps[i]);
      if (HasFatalFailure()) return;
    }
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

  FrontDoorGame game_;
  CGameLabScreen* screen_ = nullptr;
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
  Play(walk.steps, 0, walk.steps.size());
  if (HasFatalFailure()) return;
  ExpectTheEnd();
}

TEST_P(LabVisitsTest, AWrongDropSpoilsThePotionAndItCanStillBeMade) {
  const Walk& walk = TheWalk();
  PassTheBook();
  if (HasFatalFailure()) return;
  Play(walk.steps, 0, walk.wrong_after);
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
  Play(walk.steps, 0, walk.steps.size(), true);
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
// kettle does not take it (nothing is spoiled), and takes it afterwards.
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
  // Put back, the crystal goes in first; then the kettle cooks the flower.
  lab.OnScriptEvent(ScriptEvent{"LAB_FORGETMENOTCURSOR", lab_event::kInSceneInventoryReturn, ""});
  screen_->bar_->ReleaseHeldItem();
  Steps({"grab LAB_BBDCRYSTAL", "drop P02_CUPTABLE", "until P02_CRYSTALINCUP=8", "grab LAB_SROFORGETMENOT",
         "drop LAB_POT", "var P02_COOKING_COMPLETE=1"});
}

// Visit 4: the table and the kettle take drops from the start and again
// after a reset; the hint points at the ladle only once the brew and the
// beehive are ready, a real click picks it up at any time, and without the
// beehive the ladle does not scoop (the full ladle could go nowhere).
TEST_F(LabVisit4Steps, TheLadleIsGuardedInTheProbeAndTheHooksMakeTheTableAndKettleTakeDrops) {
  PassTheBook();
  if (HasFatalFailure()) return;
  CGameLabLayer& lab = Lab();
  EXPECT_EQ(lab.GetObjectState("LAB_POT"), kStateActive);
  EXPECT_EQ(lab.GetObjectState("LAB_TABLE"), kStateActive);
  Play(TheWalk().steps, 0, 10);  // the four kettle ingredients, up to the ladle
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
  // A reset makes the kettle and the table take drops again.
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
