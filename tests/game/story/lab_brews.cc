/*
 * Scripts the sixteen lab visits as lists of small player steps and plays them against the running
 * game. MakeBrews builds the table once, LabBrewFor picks a visit's entry, and BrewLabVisit leads
 * a LabPlayer through the opening, the before, recipe and after lists, and the way out. A LabStep
 * is plain data until LabPlayer::Play turns it into pointer moves, clicks, waits or checks. Steps
 * depend on the game state the earlier ones leave, above all on what the pointer holds: a grab
 * needs it empty, a drop or a put needs it full.
 */
#include "game/story/lab_brews.h"

#include <algorithm>
#include <utility>

#include "frontend/book/generic_book_screen.h"
#include "gamedata/players/story_counts.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/bar/inventory_slot.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "game/play_route.h"
#include "runtime/resources/resource_manager.h"

namespace game_test {

// The builders from here on only record what to do; the lab sees a step when LabPlayer::Play
// reaches it. The order within a list is therefore the order of play, whatever order the lists
// were built in.
LabStep Grab(const std::string& name) { return {LabDo::kGrab, name}; }
LabStep GrabJar(int32_t ingredient) { return Grab(CGameLabLayer::GetIngredientItemName(ingredient)); }
LabStep Drop(const std::string& name) { return {LabDo::kDrop, name}; }
// Put clicks the target at once at a point where it takes clicks, while Drop picks a point by the
// shape of the carried picture, rides there and rests before it lets go. Both need something held
// and fail without it.
LabStep Put(const std::string& name) { return {LabDo::kPut, name}; }
LabStep ClickOn(const std::string& name) { return {LabDo::kClick, name}; }
LabStep Wait(int ms) { return {LabDo::kWait, "", ms}; }
LabStep Until(const std::string& name, int state) { return {LabDo::kUntil, name, state}; }
// Is looks once, at that moment, and a mismatch is noted while the play goes on. Until gives the
// state up to kStepMs to come and ends the visit if it does not. Put an Until, or a Wait, before
// anything that needs an animation to have finished.
LabStep Is(const std::string& name, int state) { return {LabDo::kIs, name, state}; }
LabStep IsNot(const std::string& name, int state) { return {LabDo::kIsNot, name, state}; }
LabStep UntilVar(const std::string& name, int value) { return {LabDo::kUntilVar, name, value}; }
LabStep VarIs(const std::string& name, int value) { return {LabDo::kVarIs, name, value}; }
LabStep Talk(const std::string& conversation) { return {LabDo::kTalk, conversation}; }
// TalkTo clicks on through whatever is being said until the named conversation stands at its
// pause. Talk instead waits for the named one to appear first, and is content when it either ends
// or pauses.
LabStep TalkTo(const std::string& conversation) { return {LabDo::kTalkTo, conversation}; }
LabStep BookShown() { return {LabDo::kBookShown, ""}; }
LabStep CloseCard() { return {LabDo::kCloseCard, ""}; }
LabStep OpenBook(const std::string& name) { return {LabDo::kOpenBook, name}; }
LabStep CloseBook() { return {LabDo::kCloseBook, ""}; }
LabStep Made() { return {LabDo::kMade, ""}; }
LabStep Shelf() { return {LabDo::kShelf, ""}; }
LabStep Picture(const std::string& name) { return {LabDo::kPicture, name}; }
// The step is taken by value, so only the returned copy carries the mark. PlayAll passes over
// marked steps when it is told that the list is being played again, which suits conversations that
// are not repeated.
LabStep Once(LabStep step) {
  step.first_time_only = true;
  return step;
}

// Gives three steps: the jar is grabbed, its cursor object is checked to be held, and the item is
// dropped. The jar and the cursor are two objects with separate names, so the check proves that
// the right ingredient came onto the pointer and not just something.
std::vector<LabStep> Carry(int32_t ingredient, const std::string& onto) {
  return {GrabJar(ingredient), Is(CGameLabLayer::GetIngredientCursorName(ingredient), kStateInventoryHeld),
          Drop(onto)};
}

// Gives the index just past the first step with the same action, name and value; first_time_only
// is not compared. A match at index 4 gives 5, fit to be the end or the start of a PlayAll range.
// When a step occurs twice, the earlier one is found.
size_t StepAfter(const std::vector<LabStep>& steps, const LabStep& step) {
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].what == step.what && steps[i].name == step.name && steps[i].value == step.value) return i + 1;
  }
  // The failure is noted without stopping the test. The size returned makes PlayAll play nothing
  // when used as its start, and the whole list when used as its end.
  ADD_FAILURE() << "no such step on " << step.name;
  return steps.size();
}

namespace {

// A bare stretch of wall, where a click meets nothing and moves the gnome on.
constexpr POINT kOnTheWall{512, 60};
// Where a click closes the recipe book that opened by itself.
constexpr POINT kBelowTheBook{512, 720};
// Where the pointer rests to open the potion shelf, and a place away from it.
constexpr POINT kOnShelfTab{59, 714};
constexpr POINT kAwayFromShelf{700, 300};
// The card's screen closes at a click; the generic book at its ribbon.
constexpr POINT kOnTheCard{512, 384};
constexpr POINT kBookClose{892, 56};
// The longest a single step waits for what it asks for.
constexpr int kStepMs = 15000;

// Pads the number to two digits, so "P12_BELL" and 5 give "P12_BELL05". The buffer leaves room for
// a stem of 29 characters with two digits; anything longer would be cut off and name no object.
std::string Numbered(const char* stem, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d", stem, n);
  return name;
}

// The second list is a copy or a temporary of its own, so its steps can be moved out without
// touching the caller's list. It also lets a braced list of steps be passed directly.
void Append(std::vector<LabStep>& to, std::vector<LabStep> steps) {
  for (LabStep& step : steps) to.push_back(std::move(step));
}

// ---- Visit 12, the Narcissus ---------------------------------------------------------

std::vector<LabStep> MirrorRecipe() {
  // These numbers are ingredient indexes, handed to GetIngredientItemName for the jar and
  // GetIngredientCursorName for the carried picture. A wrong one makes the script grab another
  // jar.
  constexpr int32_t kAngelica = 0, kBeesKnees = 6, kDewDrops = 19, kPrimrose = 44;
  constexpr int32_t kHandMirror = 30, kBells = 9, kMermaidHair = 37, kDandelions = 18;
  std::vector<LabStep> steps;
  // Set out on the table in any order; it takes nothing more once all three are out.
  Append(steps, Carry(kBells, "LAB_TABLE"));
  steps.push_back(Is("P12_BELL05", kStateActive));
  Append(steps, Carry(kHandMirror, "LAB_TABLE"));
  Append(steps, {Is("P12_MIRROR", kStateVisible), Is("LAB_TABLE", kStateActive)});
  Append(steps, Carry(kMermaidHair, "LAB_TABLE"));
  // With two things out the table was still active; with the third it is only visible. That change
  // of state is how the script sees that it is closed to further drops.
  Append(steps, {Is("P12_BRAID", kStateActive), Is("LAB_TABLE", kStateVisible)});
  // The flowers boiled; the dew drops count when the last has fallen.
  Append(steps, Carry(kPrimrose, "LAB_POT"));
  steps.push_back(Is("P12_BOILINGPRIMROSE", kStateVisible));
  Append(steps, Carry(kDewDrops, "LAB_POT"));
  // Two ingredients are in, yet the count is 1: the primrose counted at once and the dew drops are
  // still falling. They are in the tally by the time it is checked for 4.
  steps.push_back(VarIs("P12_CAULDRONITEMS", 1));
  Append(steps, Carry(kAngelica, "LAB_POT"));
  // The angelica goes in while the dew drops are still falling, so its picture shows first. After
  // 3200 ms the dew drops have landed and their picture has taken its place, which the last two
  // checks prove.
  Append(steps, {Is("P12_BOILINGANGELICA", kStateVisible), Wait(3200), Is("P12_BOILINGDEWDROPS", kStateVisible),
                 Is("P12_BOILINGANGELICA", kStateNotInScene)});
  Append(steps, Carry(kBeesKnees, "LAB_POT"));
  // The bee's knees are the fourth ingredient, so the finished narcissus shows in place of their
  // own boiling picture. Were another ingredient put last, these two checks would have to change
  // with it.
  Append(steps, {VarIs("P12_CAULDRONITEMS", 4), Is("P12_BOILINGNARCISSUS", kStateVisible),
                 Is("P12_BOILINGBEESKNEES", kStateNotInScene), Wait(800), Picture("lab12_narcissus_boils")});
  // A hair from the braid onto a bell, the bell onto a loop, in any order;
  // loop N shows tied bell 9 - N.
  const int bells[] = {5, 1, 8, 2, 7, 3, 6, 4};
  // Going through the bells as 5, 1, 8, 2 and so on shows that bell and loop need not match. In
  // the first round bell 05 goes on loop 01 and tied bell 08 appears; in the last, bell 04 goes on
  // loop 08 and tied bell 01 appears.
  for (int loop = 1; loop <= 8; ++loop) {
    const std::string bell = Numbered("P12_BELL", bells[loop - 1]);
    const std::string on_loop = Numbered("P12_MIRRORLOOP", loop);
    // Dropping the hair on a bell brings the two onto the pointer together, so the next step is a
    // Drop with no Grab before it. The wait of kClickToCarryMs gives that new cursor time to be
    // held before it is checked.
    Append(steps, {Grab("P12_BRAID"), Is("P12_HAIR", kStateInventoryHeld), Drop(bell), Is(bell, kStateNotInScene),
                   Wait(CGameBaseUILayer::kClickToCarryMs), Is("P12_BELLHAIRCURSOR", kStateInventoryHeld),
                   Drop(on_loop), Is(on_loop, kStateNotInScene), Is(Numbered("P12_BELLTIED", 9 - loop), kStateVisible),
                   Wait(200)});
    if (loop == 4) steps.push_back(Picture("lab12_half_tied"));
  }
  // The mirror was only visible when it was set out and is active once the eighth bell is tied,
  // which is what lets it be grabbed. The braid needs the 600 ms to leave the scene.
  Append(steps, {Is("P12_MIRROR", kStateActive), Wait(600), Is("P12_BRAID", kStateNotInScene),
                 Picture("lab12_mirror_tied"),
                 // Dipped into the narcissus, the mirror comes up crystal at
                 // the cauldron and rides on the pointer to the table.
                 Grab("P12_MIRROR"), Is("P12_MIRRORBEFOREKETTLE", kStateInventoryHeld),
                 Is("P12_BELLTIED01", kStateNotInScene), Drop("LAB_POT"),
                 Until("P12_MIRRORCRYSTALKETTLE", kStateInventoryHeld), Is("LAB_TABLE", kStateActive),
                 Drop("LAB_TABLE"), Is("P12_MIRRORCRYSTALTABLE", kStateActive), Wait(300),
                 Picture("lab12_crystal_mirror")});
  // The crown goes onto the crystal mirror itself, not the table, so the mirror must be lying
  // there and active first. This is the last thing carried in the recipe.
  Append(steps, Carry(kDandelions, "P12_MIRRORCRYSTALTABLE"));
  // Made and complete in one step, 750 ms after the crown.
  Append(steps, {Wait(500), Picture("lab12_crowned"), Made()});
  return steps;
}

// ---- Visit 13, Sticky Fingers --------------------------------------------------------

std::vector<LabStep> HatRecipe() {
  constexpr int32_t kWizardsHat = 62, kLace = 54, kSpiderWebs = 50, kFoxGloves = 25;
  constexpr int32_t kCatWhiskers = 11, kBadBlood = 3, kSnakeEyes = 49, kClothesPins = 15;
  // One lining of the hat: the ingredient is carried to it, and 600 ms later the lining's picture
  // must show. The lace, the spider webs and the fox gloves all go in this way.
  auto line = [](int32_t ingredient, const char* lining) {
    std::vector<LabStep> steps = Carry(ingredient, "P13_HAT");
    Append(steps, {Wait(600), Is(lining, kStateVisible)});
    return steps;
  };
  std::vector<LabStep> steps = Carry(kWizardsHat, "LAB_TABLE");
  // The table closes to drops as soon as the hat lands, but the hat becomes active only after the
  // wait. A lining dropped sooner could find no hat to take it.
  Append(steps, {Is("LAB_TABLE", kStateVisible), Wait(600), Is("P13_HAT", kStateActive)});
  Append(steps, line(kLace, "P13_SUGGESTIBLELACE"));
  Append(steps, line(kSpiderWebs, "P13_SPIDERWEBWAD"));
  // The cauldron in any order; the bad blood counts once it has poured.
  Append(steps, Carry(kSnakeEyes, "LAB_POT"));
  steps.push_back(Is("P13_SNAKEEYEWATER", kStateVisible));
  Append(steps, Carry(kBadBlood, "LAB_POT"));
  // Right after the drop the variable is still 0, which proves that the blood does not count
  // before it has poured. The 1500 ms is there for a picture in mid-pour; the real wait is the
  // UntilVar that follows.
  Append(steps, {VarIs("P13_BADBLOODCAULDRON", 0), Wait(1500), Picture("lab13_blood_pours"),
                 UntilVar("P13_BADBLOODCAULDRON", 1), Is("P13_BADBLOODWATER", kStateVisible)});
  Append(steps, Carry(kClothesPins, "LAB_POT"));
  // The clothes pins bring no new colour, so the water must still show the bad blood.
  steps.push_back(Is("P13_BADBLOODWATER", kStateVisible));
  Append(steps, Carry(kCatWhiskers, "LAB_POT"));
  // The fourth ingredient closes the pot at once, and the poker chips follow. Only the fifth chip
  // is waited for; the loop below then looks at all five without waiting, so the first four must
  // be ready by the time the fifth is.
  Append(steps, {Is("LAB_POT", kStateVisible), Until("P13_POKERCHIP05", kStateActive)});
  for (int chip = 1; chip <= 5; ++chip) steps.push_back(Is(Numbered("P13_POKERCHIP", chip), kStateActive));
  Append(steps, line(kFoxGloves, "P13_FOXGLOVE"));
  steps.push_back(Picture("lab13_chips_on_the_table"));
  for (int chip = 1; chip <= 5; ++chip) {
    const std::string name = Numbered("P13_POKERCHIP", chip);
    Append(steps, {Grab(name), Is(name, kStateInventoryHeld), Drop("P13_HAT")});
    // Chips 1 to 4 must each leave their picture in the hat. The fifth is not looked for there,
    // because the script goes straight on from its drop to the finished potion.
    if (chip < 5) steps.push_back(Is(Numbered("P13_CHIPHAT", chip), kStateVisible));
    steps.push_back(Wait(200));
  }
  Append(steps, {Wait(1000), Picture("lab13_sticky_swirls"), Made()});
  return steps;
}

// The entries must stay in visit order, because LabBrewFor finds them by position and does not
// read the visit number they hold. That number counts from 0 while the titles count from 1, so
// "visit 12" holds 11 and lies at index 11.
std::vector<LabBrew> MakeBrews() {
  using namespace std::string_literals;
  std::vector<LabBrew> brews;
  // Visit 1: nothing is brewed. The gnome introduces the lab; at his pause
  // the book blinks and is opened, he goes on over it, it closes by itself,
  // and the second conversation waits at its last line with the map
  // blinking as the way out.
  brews.push_back({"visit 1 shows the lab and its recipe book",
                   0,
                   kNoPotion,
                   kNoPotion,
                   kNoPotion,
                   0,
                   false,
                   {Talk("LAB1_CONVO_1"), ClickOn("LAB_BOOKCLOSED"), BookShown(), Wait(2500), TalkTo("LAB1_CONVO_2")},
                   {},
                   {}});
  // LAB2_CONVO1 is talked through three times because a Talk also ends at a pause: the gnome
  // stops, the player grabs or drops the teacup, and the next Talk takes up the same conversation.
  // All three are marked Once, so a replay of the recipe does not wait for lines that are not
  // spoken again.
  brews.push_back(
      {"visit 2 brews Resolve Dissolve in the teacup",
       1,
       0,
       0,
       kNoPotion,
       kNoPotion,
       true,
       {},
       {Once(Talk("LAB2_CONVO1")), Grab("LAB_TEACUP"), Once(Talk("LAB2_CONVO1")), Drop("LAB_TABLE"),
        Once(Talk("LAB2_CONVO1")), Until("P02_CUPTABLE", 0), Grab("LAB_BBDCRYSTAL"), Drop("P02_CUPTABLE"),
        Until("P02_CRYSTALINCUP", 8), Grab("LAB_SROFORGETMENOT"), Drop("LAB_POT"),
        UntilVar("P02_COOKING_COMPLETE", 1), Picture("lab_visit2_cooked"), Drop("P02_CUPTABLE"), Wait(2500),
        Picture("lab_visit2_tears"), Until("P02_CRYSTALANI03", 8), Grab("LAB_SUGAR"), Drop("P02_CUPTABLE"),
        Wait(1500), Picture("lab_visit2_making"), Until("LAB_MAP", 0)},
       {Wait(2500), Picture("lab_visit2_card_on_the_book"), Talk("LAB2_CONVO2"), Until("LAB_MAP", 8), Shelf(),
        Talk("LAB2_CONVO3"), Until("LAB_MAP", 0), Picture("lab_visit2_done")}});
  // The chickweed goes in twice, and its jar must be back in state 0 before the second grab. The
  // eyedropper stays on the pointer after it is dipped in the pot, so it goes on to the thimble
  // without another grab once P03_EYEDROPPERFULL is 1.
  brews.push_back(
      {"visit 3 mixes Shrink Shrank Shrunk in the thimble",
       2,
       1,
       1,
       kNoPotion,
       kNoPotion,
       true,
       {},
       {Once(Talk("LAB3_CONVO_INTRO")), Grab("LAB_THIMBLE"), Drop("LAB_TABLE"), Until("P03_THIMBLE", 0),
        Grab("LAB_GUHCATERPILLARFUR"), Drop("P03_THIMBLE"), Grab("LAB_MMGBEESKNEES"), Drop("P03_THIMBLE"),
        Grab("LAB_ADACHICKWEED"), Drop("P03_THIMBLE"), Until("LAB_ADACHICKWEED", 0), Grab("LAB_ADACHICKWEED"),
        Drop("P03_THIMBLE"), Picture("lab_visit3_thimble"), Grab("LAB_BFIEYEDROPPER"), Drop("LAB_POT"),
        UntilVar("P03_EYEDROPPERFULL", 1), Picture("lab_visit3_dropper"), Drop("P03_THIMBLE"), Wait(3500),
        Picture("lab_visit3_gold_steam"), Until("P03_THIMBLEGOLDWATER", 8), Grab("LAB_ATOMIZER"),
        Drop("P03_THIMBLE"), Wait(1200), Picture("lab_visit3_pouring"), Until("LAB_MAP", 0)},
       {Wait(1500), Picture("lab_visit3_card_on_the_book"), Talk("LAB3_CONVO"), Picture("lab_visit3_done")}});
  // The ladle is filled at the pot and stays held on its way to the beehive. Three matches are
  // struck, and the first two are each counted before the matchbox is grabbed again; after the
  // third the recipe is over and the after list waits for the card.
  brews.push_back(
      {"visit 4 brews Bright Idea in the cauldron and the beehive, and gives the card of Hoi Polloi",
       3,
       2,
       2,
       3,
       3,
       true,
       {},
       {Once(Talk("LAB4_CONVO_INTRO")), Grab("LAB_SRODEWDROPS"), Drop("LAB_POT"), Grab("LAB_HTHEYEOFNEWT"),
        Drop("LAB_POT"), Grab("LAB_HSPLIGHTENINGASH"), Drop("LAB_POT"), Grab("LAB_BBDCRYSTAL"), Drop("LAB_POT"),
        Until("LAB_LADLE", 0), Picture("lab_visit4_lightning"), Grab("LAB_MMGBEEHIVE"), Drop("LAB_TABLE"),
        Until("P04_BEEHIVE", 0), ClickOn("LAB_LADLE"), Drop("LAB_POT"), Until("P04_LADLEFULL", 7),
        Drop("P04_BEEHIVE"), Until("P04_BEEHIVEPOTION", 0), Picture("lab_visit4_beehive"), Grab("LAB_RSMMATCHBOX"),
        Drop("P04_BEEHIVEPOTION"), UntilVar("P04_BLUEMATCHCOUNT", 1), Grab("LAB_RSMMATCHBOX"),
        Drop("P04_BEEHIVEPOTION"), UntilVar("P04_BLUEMATCHCOUNT", 2), Grab("LAB_RSMMATCHBOX"),
        Drop("P04_BEEHIVEPOTION")},
       {Wait(1500), Picture("lab_visit4_card_on_the_book"), Until("LAB_BLANKCARD", 0), Talk("LAB4_CONVO_CARD1"),
        Picture("lab_visit4_mysterious_card"), ClickOn("LAB_BLANKCARD"), CloseCard(), Talk("LAB4_CONVO_CARD2"),
        Until("LAB_MAP", 0), Picture("lab_visit4_done")}});
  // This is the one entry with the last flag set, the one Leave reads as comic: the lab closes by
  // itself into the interlude, so no map is awaited or clicked. The beaker is picked up by
  // ClickOn, and the Drop after it relies on its being held.
  brews.push_back(
      {"visit 5 seals a mockingbird's song in a beaker for Hoi Polloi and ends on the interlude comic",
       4,
       3,
       3,
       kNoPotion,
       kNoPotion,
       true,
       {},
       {Once(Talk("LAB5_CONVO_INTRO")), Grab("LAB_BBDBEAKER"), Drop("LAB_TABLE"), Until("P05_BEAKER", 0),
        Grab("LAB_SRODEWDROPS"), Drop("P05_BEAKER"), Grab("LAB_NBFUNICORNFLAKES"), Drop("P05_BEAKER"),
        Until("P05_UNICORNFLAKES", 8), Grab("LAB_BMBDANDELION"), Drop("P05_BEAKER"), Grab("LAB_WWSSUNFLOWERSEEDS"),
        Drop("P05_BEAKER"), Until("P05_WATER", 8), Picture("lab_visit5_filled"), Grab("LAB_ADAMOCKINGBIRD"),
        Drop("P05_BEAKER"), Until("P05_NOTE03", 8), Picture("lab_visit5_singing"), ClickOn("P05_BEAKER"),
        Until("P05_MOCKINGBIRDSING", 9), Grab("LAB_CORKCURSOR"), Drop("P05_BEAKER"), Until("P05_CORK", 8),
        ClickOn("P05_BEAKER"), Drop("LAB_POT"), Until("P05_KETTLEBEAKERBLUEOL", 0), Picture("lab_visit5_boiled"),
        ClickOn("P05_KETTLEBEAKERBLUEOL"), Drop("LAB_TABLE")},
       {Wait(2600), Picture("lab_visit5_seeds_rising"), Talk("LAB5_CONVO_OUTRO")},
       true});
  // Three snake eyes are dropped one by one. The jar must return to state 0 before each new grab,
  // and after the third the script waits for P06_EYE03 instead, since no further grab from that
  // jar follows.
  brews.push_back(
      {"visit 6 grinds Giddy Greedy in the mortar for a pixie, and gives the card of Sweet Dreams",
       5,
       4,
       4,
       5,
       5,
       true,
       {},
       {Grab("LAB_MORTARANDPESTLE"), Drop("LAB_TABLE"), Until("P06_MORTAR", 0), Grab("LAB_GUHSPIDERWEBS"),
        Drop("P06_MORTAR"), Grab("LAB_MDDPIXIEDUST"), Drop("P06_MORTAR"), Until("P06_PIXIEDUST", 8),
        Grab("LAB_DVIANGELICA"), Drop("P06_MORTAR"), Picture("lab_visit6_mortar"), ClickOn("P06_PESTALWAITING"),
        Drop("P06_MORTAR"), Until("P06_DUST", 8), Grab("LAB_BMBSNAKEEYES"), Drop("P06_MORTAR"),
        Until("LAB_BMBSNAKEEYES", 0), Grab("LAB_BMBSNAKEEYES"), Drop("P06_MORTAR"), Until("LAB_BMBSNAKEEYES", 0),
        Grab("LAB_BMBSNAKEEYES"), Drop("P06_MORTAR"), Until("P06_EYE03", 8), Picture("lab_visit6_eyes"),
        Grab("LAB_SCLSPRITES"), Drop("P06_MORTAR")},
       {Wait(2200), Picture("lab_visit6_pixie"), Until("LAB_BLANKCARD", 0), Picture("lab_visit6_card_on_the_book"),
        Talk("LAB6_CONVO_OUTRO1"), ClickOn("LAB_BLANKCARD"), CloseCard(), Talk("LAB6_CONVO_OUTRO2"),
        Until("LAB_MAP", 0), Picture("lab_visit6_done")}});
  // Visit 7: the forget-me-not is cooked by a drop on the cauldron.
  brews.push_back(
      {"visit 7: Sweet Dreams, then the card of Lucky Bunny",
       6,
       5,
       5,
       6,
       6,
       true,
       {Talk("LAB7_CONVO_INTRO")},
       {Grab("LAB_ADACOPPERBOWL"), Put("LAB_TABLE"), Until("P07_BOWL", kStateActive), Grab("LAB_BFITOADSTOOL"),
        Put("P07_BOWL"), Grab("LAB_BTGNIGHTSHADE"), Put("P07_BOWL"), Grab("LAB_TRBCHAMELEONTAILS"),
        Put("P07_BOWL"), Grab("LAB_BTGNIGHTSHADE"), Put("P07_BOWL"), Until("P07_CHAMELEONTAIL", kStateNotInScene),
        Grab("LAB_SROFORGETMENOT"), Put("LAB_POT"), Wait(2500), Put("P07_BOWL"),
        Until("P07_FORGETDROPS", kStateVisible), Grab("LAB_LADLE"), Put("LAB_POT"), Wait(1500), Put("P07_BOWL"),
        Until("P07_GOO", kStateVisible), Grab("LAB_TKSFAIRYLAUGHTER"), Put("P07_BOWL"), Grab("LAB_CCWWOLFHOWL"),
        Put("P07_BOWL"), Wait(1500), Grab("LAB_DVILOLLIPOP"), Put("P07_BOWL"),
        Until("P07_SWEETDREAMSFIRE01", kStateVisible), Grab("LAB_DVILOLLIPOP"), Put("P07_BOWL"),
        Until("P07_SWEETDREAMSFIRE02", kStateVisible), Grab("LAB_DVILOLLIPOP"), Put("P07_BOWL"),
        Until("P07_SWEETDREAMSFIRE03", kStateVisible)},
       {Talk("LAB7_CONVO_OUTRO1"), Until("LAB_BLANKCARD", kStateActive), ClickOn("LAB_BLANKCARD"), CloseCard(),
        Talk("LAB7_CONVO_OUTRO2")}});
  // Five things go into the pot, with the bunnies set on the table midway. The eyedropper is
  // dipped, given 1600 ms to fill and then put on the bunny while still held. The card is clicked
  // before the gnome talks, unlike in visit 7, where he speaks both before and after it.
  brews.push_back(
      {"visit 8: Lucky Bunny, then the card of Cry Uncle",
       7,
       6,
       6,
       7,
       7,
       true,
       {Talk("LAB8_CONVO_INTRO")},
       {Grab("LAB_BDDBIRDSNEST"), Put("LAB_POT"), Grab("LAB_MMGHUMMINGBIRDKISS"), Put("LAB_POT"),
        Grab("LAB_QMALILACNECTAR"), Put("LAB_POT"), Grab("LAB_WWSBUNNIES"), Put("LAB_TABLE"),
        Until("P08_BUNNYNORMAL", kStateActive), Grab("LAB_HSPTEALEAVES"), Put("LAB_POT"), Grab("LAB_HTHWITCHHAZEL"),
        Put("LAB_POT"), Until("P08_BUNNYWATER", kStateVisible), Grab("LAB_BFIEYEDROPPER"), Put("LAB_POT"),
        Wait(1600), Put("P08_BUNNYNORMAL"), Until("P08_BUNNYGOLD", kStateVisible)},
       {Until("LAB_BLANKCARD", kStateActive), ClickOn("LAB_BLANKCARD"), CloseCard(), Talk("LAB8_CONVO_OUTRO")}});
  // Visit 9 opens with Pleasant Delusions in progress, its card not yet
  // the player's: nothing flies to the shelf, the book stays shut, and the
  // card comes before the brew; once it is made, Cry Uncle is in progress
  // again.
  brews.push_back(
      {"visit 9: the card of Pleasant Delusions, then the potion",
       8,
       8,
       8,
       8,
       7,
       false,
       {Talk("LAB9_CONVO_INTRO"), Until("LAB_BLANKCARD", kStateActive), ClickOn("LAB_BLANKCARD"), CloseCard(),
        Talk("LAB9_CONVO_INGREDIENTS")},
       {Grab("LAB_DVIANGELICA"), Put("LAB_POT"), Grab("LAB_HTHEYEOFNEWT"), Put("LAB_POT"),
        Grab("LAB_TKSFAIRYLAUGHTER"), Put("LAB_POT"), Grab("LAB_BTGNIGHTSHADE"), Put("LAB_POT"),
        Grab("LAB_MDDPIXIEDUST"), Put("LAB_POT"), Wait(2000), Grab("LAB_NBFUNICORNFLAKES"), Put("LAB_POT"),
        Until("P09_DELUSIONSWATER", kStateVisible), Grab("LAB_SCLSPRITES"), Put("LAB_POT"), Wait(5000)},
       {Talk("LAB9_CONVO_OUTRO")}});
  // Returns to Cry Uncle, whose card came in visit 8, after Pleasant Delusions was brewed in
  // between. The gnome's first talk has to end before the invitation becomes active, and clicking
  // it opens no card to close, so the second talk follows directly.
  brews.push_back(
      {"visit 10: Cry Uncle, then the garden-party invitation and the card of O2U",
       9,
       7,
       7,
       10,
       10,
       true,
       {},
       {Grab("LAB_MORTARANDPESTLE"), Put("LAB_TABLE"), Until("P10_MORTAR", kStateActive), Grab("LAB_BDDBADBLOOD"),
        Put("P10_MORTAR"), Grab("LAB_SCLBARNACLEBEARDS"), Put("P10_MORTAR"), Grab("LAB_BOBGREMLINTEETH"),
        Put("P10_MORTAR"), Grab("LAB_HSPLIGHTENINGASH"), Put("P10_MORTAR"), Grab("LAB_RSMSILVERBOARBRISTLE"),
        Put("P10_MORTAR"), Until("P10_BADBLOOD", kStateVisible), Grab("P10_PESTALWAITING"), Put("P10_MORTAR"),
        Until("P10_POWDERANI5", kStateVisible), Grab("LAB_QMAGRUGACHHAMMER"), Put("P10_MORTAR"),
        Until("P10_HAMMERCLOSED", kStateVisible), Wait(1500)},
       {Talk("LAB10_CONVO_OUTRO1"), Until("P10_GARDENPARTYINVITE", kStateActive), ClickOn("P10_GARDENPARTYINVITE"),
        Talk("LAB10_CONVO_OUTRO2")}});
  // The bowl is set in the pan of water and filled there. The dragon's breath goes on the pan, not
  // the bowl, and turns the bowl into P11_BOWLGREEN, a separate object; the bellows must be aimed
  // at that one.
  brews.push_back(
      {"visit 11: O2U, then the Narcissus in progress",
       10,
       10,
       10,
       kNoPotion,
       9,
       true,
       {Talk("LAB11_CONVO_INTRO")},
       {Grab("LAB_SAUCEPAN"), Put("LAB_TABLE"), Until("P11_PAN", kStateActive), Grab("LAB_LADLE"), Put("LAB_POT"),
        Wait(1500), Put("P11_PAN"), Until("P11_WATER", kStateVisible), Grab("LAB_ADACOPPERBOWL"), Put("P11_PAN"),
        Until("P11_BOWL", kStateActive), Grab("LAB_SCLBARNACLEBEARDS"), Put("P11_BOWL"), Grab("LAB_HTHEYEOFNEWT"),
        Put("P11_BOWL"), Grab("LAB_FRPGRAINSOFSAND"), Put("P11_BOWL"), Wait(1600), Grab("LAB_NBFGRIFFONFEATHERS"),
        Put("P11_BOWL"), Grab("LAB_PRSSNAILTRAILS"), Put("P11_BOWL"), Grab("LAB_FKHDRAGONBREATH"), Put("P11_PAN"),
        Until("P11_BOWLGREEN", kStateActive), Grab("LAB_CCWBELLOWS"), Put("P11_BOWLGREEN"), Wait(3000)},
       {Talk("LAB11_CONVO_OUTRO")}});
  // Visit 12: the gnome explains once the book is closed.
  brews.push_back({"visit 12: the Narcissus in the crystal mirror, then the card of Sticky Fingers",
                   11,
                   9,
                   9,
                   11,
                   11,
                   true,
                   {Talk("LAB12_CONVO_INTRO"), Is("LAB_POT", kStateActive)},
                   MirrorRecipe(),
                   {Is("LAB_MAP", kStateActive), Talk("LAB12_CONVO_OUTRO")}});
  // Visit 13: made, but not complete until the treasure guide is read.
  brews.push_back({"visit 13: Sticky Fingers in the wizard's hat, and the treasure guide",
                   12,
                   11,
                   11,
                   kNoPotion,
                   kNoPotion,
                   true,
                   {Is("LAB_TABLE", kStateActive), Is("LAB_POT", kStateActive)},
                   HatRecipe(),
                   {IsNot("LAB_MAP", kStateActive), Talk("LAB13_CONVO_OUTRO1"), Is("LAB_TREASUREGUIDE", kStateActive),
                    OpenBook("LAB_TREASUREGUIDE"), Picture("lab13_gnome_facts"), CloseBook(),
                    Talk("LAB13_CONVO_OUTRO2"), Is("LAB_MAP", kStateActive)}});
  {
    // One order out of many, as the recipe is written to take its kettle ingredients in any order.
    // There must be exactly six, since rose::Recipe knows the last one by that number. The array
    // is read only while the list is being built, so it may end with this block.
    const KettleIngredient order[] = {rose::kFairyLaughter, rose::kWitchHazel, rose::kToadstools,
                                      rose::kPrimrose,      rose::kLilacNectar, rose::kBeesKnees};
    brews.push_back({"visit 14: the Rose-Colored Glasses",
                     rose::kVisit,
                     rose::kPotion,
                     rose::kPotion,
                     kNoPotion,
                     kNoPotion,
                     true,
                     {},
                     rose::Recipe(order),
                     {Is("LAB_MAP", kStateActive), Talk("LAB14_CONVO_OUTRO")}});
  }
  // Visit 15: the dragons book is presented and read, the Twitterpated
  // Dragon's card falls out of it, and the map leads out.
  brews.push_back({"visit 15: the dragons book and the card of the Twitterpated Dragon",
                   14,
                   kNoPotion,
                   kNoPotion,
                   dragon::kPotion,
                   dragon::kPotion,
                   false,
                   {Until("LAB_TROUBLEWITHDRAGONS", kStateActive), Talk("LAB15_CONVO_INTRO")},
                   {},
                   {OpenBook("LAB_TROUBLEWITHDRAGONS"), Is("LAB_TROUBLEWITHDRAGONS", kStateVisible),
                    Picture("lab15_dragons_book"), CloseBook(), VarIs("SHOWED_TROUBLEWITHDRAGONS", 1), CloseCard(),
                    Talk("LAB15_CONVO_OUTRO1"), Is("LAB_MAP", kStateActive)}});
  {
    // Five ingredients here, to match the number dragon::Recipe counts to. The rabbit's foot is
    // left out because the recipe adds it itself, after the others.
    const KettleIngredient order[] = {dragon::kDragonBreath, dragon::kPassionFruit, dragon::kPrimrose,
                                      dragon::kDandelions, dragon::kAngelica};
    brews.push_back({"visit 16: the Twitterpated Dragon",
                     dragon::kVisit,
                     dragon::kPotion,
                     dragon::kPotion,
                     kNoPotion,
                     kNoPotion,
                     true,
                     {Is("LAB_POT", kStateActive)},
                     dragon::Recipe(order),
                     {Is("LAB_MAP", kStateActive), Talk("LAB16_CONVO_OUTRO")}});
  }
  return brews;
}

}  // namespace

// Drops one ingredient in the pot and checks that its cursor is used up, which leaves the pointer
// free for the next grab. After the ingredient's own delay the counter must equal nth. The third
// of six must show a count of 3 and its own tint; the sixth must show only a count of 6, because
// the finished potion's water replaces the tint and the caller checks for that.
std::vector<LabStep> IntoTheKettle(const KettleIngredient& ingredient, const char* count, int nth, int all) {
  std::vector<LabStep> steps{GrabJar(ingredient.index), Drop("LAB_POT"),
                             Is(CGameLabLayer::GetIngredientCursorName(ingredient.index), kStateUsedUp),
                             Wait(ingredient.tint_after_ms), VarIs(count, nth)};
  if (nth < all) steps.push_back(Is(ingredient.tint, kStateVisible));
  steps.push_back(Wait(400));
  return steps;
}

namespace rose {
std::vector<LabStep> Recipe(std::span<const KettleIngredient> order) {
  std::vector<LabStep> steps;
  int nth = 0;
  // The counter is raised before each use, so the ingredients are numbered 1 to 6 by their place
  // in the order and not by which they are.
  for (const KettleIngredient& ingredient : order) Append(steps, IntoTheKettle(ingredient, kCount, ++nth, 6));
  // These pictures must show whichever ingredient went in last. The reading glasses go in only
  // after that, outside the count, and the pot closes at once when they land.
  Append(steps, {Is("P14_POTIONWATER", kStateVisible), Is("P14_TOADSTOOL", kStateVisible),
                 Is("P14_PRIMROSEPETALS", kStateVisible), Is("P14_BEESKNEES", kStateVisible), Wait(1200),
                 Picture("lab14_rose_water"), GrabJar(kReadingGlasses), Drop("LAB_POT"), Is("LAB_POT", kStateVisible),
                 Wait(1900), Picture("lab14_glasses_rise"), Made()});
  return steps;
}
}  // namespace rose

namespace dragon {
std::vector<LabStep> Recipe(std::span<const KettleIngredient> order) {
  std::vector<LabStep> steps;
  int nth = 0;
  // Numbers the ingredients 1 to 5, so the fifth is the one whose tint is not looked for. The
  // rabbit's foot comes after the count and is grabbed on its own below.
  for (const KettleIngredient& ingredient : order) Append(steps, IntoTheKettle(ingredient, kCount, ++nth, 5));
  // The bunny takes no click until its bath is over; the click makes the
  // potion and completes the visit.
  Append(steps, {Is("P15_TWITTERPATEDWATER", kStateVisible), Wait(1200), Picture("lab16_twitterpated_water"),
                 GrabJar(kRabbitFoot), Drop("LAB_POT"),
                 Is(CGameLabLayer::GetIngredientCursorName(kRabbitFoot), kStateUsedUp), Is("LAB_POT", kStateVisible),
                 Is("P15_TUBBUNNY4", kStateNotInScene), Wait(600), Picture("lab16_bunny_leaps"),
                 Until("P15_TUBBUNNY4", kStateActiveMask), Wait(300), Picture("lab16_bunny_bathes"),
                 ClickOn("P15_TUBBUNNY4"), Made()});
  return steps;
}
}  // namespace dragon

// The table is built at the first call and lives until the program ends, so the reference stays
// good. A number out of range is brought to the nearest end: -1 gives the first visit and 99 the
// sixteenth. Callers who want a bad number to fail must check it themselves, as BrewLabVisit does.
const LabBrew& LabBrewFor(int32_t visit) {
  static const std::vector<LabBrew> brews = MakeBrews();
  return brews.at(static_cast<size_t>(std::clamp(visit, 0, static_cast<int32_t>(brews.size()) - 1)));
}

// ---- The player ----------------------------------------------------------------------

LabPlayer::LabPlayer(GameDriver& game) : game_(game) {
  // Searches from the back of the screen list and keeps the first lab screen it meets. With none,
  // screen_ stays null, and since the other methods use it unchecked, the caller has to test
  // screen() before playing anything.
  std::vector<CSMScreen*> screens = game.Screens();
  for (auto it = screens.rbegin(); it != screens.rend() && screen_ == nullptr; ++it) {
    screen_ = dynamic_cast<CGameLabScreen*>(*it);
  }
}

// The steps read -1 as an empty pointer.
int32_t LabPlayer::Held() const { return screen_->bar_->HeldItem(); }

CSMString LabPlayer::Conversation() const {
  CSMString id;
  screen_->effects_->GetConversationState(&id, nullptr);
  return id;
}

// False means there was no hint to close. If the dialog goes away by itself while the screen
// settles, that counts as closed. True after the click says that OK was pressed; the wait for the
// dialog to go is limited to 3 seconds and its result is not passed on.
bool LabPlayer::CloseHintDialog() {
  if (game_.Top<CHintDlg>() == nullptr) return false;
  if (!Settle(game_) || game_.Top<CHintDlg>() == nullptr) return game_.Top<CHintDlg>() == nullptr;
  game_.Click("BTN_OK");
  game_.RunUntil([&] { return game_.Top<CHintDlg>() == nullptr; }, 3000);
  return true;
}

// Waits like the driver's own RunUntil, but closes any hint that pops up, since one on top would
// take the clicks meant for the lab. The end is fixed at the start, so time spent on hints counts:
// with 5000 ms allowed and a hint gone after 2300, 2700 remain. The condition is called again on
// return, so it must bear being asked repeatedly.
bool LabPlayer::RunUntil(const std::function<bool()>& done, int max_ms) {
  const uint32_t end = game_.Now() + static_cast<uint32_t>(max_ms);
  for (;;) {
    const uint32_t now = game_.Now();
    const int left = now < end ? static_cast<int>(end - now) : 0;
    // The wait also ends when a hint appears, so a true result alone does not mean that the
    // condition holds. The hint is dealt with first, and the condition is asked again afterwards.
    const bool met = game_.RunUntil([&] { return done() || game_.Top<CHintDlg>() != nullptr; }, left);
    if (game_.Top<CHintDlg>() != nullptr) {
      CloseHintDialog();
      continue;
    }
    if (met || game_.Now() >= end) return done();
  }
}

// A failed assertion here leaves only this method, so callers that go on to do more must ask
// HasFatalFailure first.
void LabPlayer::ClickObject(const std::string& name) {
  const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name.c_str()));
  ASSERT_NE(object, nullptr) << name << " is not in the lab";
  std::optional<POINT> at = PointOn(Lab(), *object);
  ASSERT_TRUE(at.has_value()) << name << " takes no click (state " << State(name.c_str()) << ")";
  game_.Click(at->x, at->y);
  game_.Frame();
}

// The carried picture meets the object there before anything that lies
// over it (the book on the table).
std::optional<POINT> LabPlayer::DropPointOn(const std::string& name) {
  const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name.c_str()));
  if (object == nullptr) return std::nullopt;
  const InventorySlot* held = screen_->bar_->held_slot_;
  // With nothing held, or a picture without a hit mask, there is no shape to test, and the point
  // for a plain click has to do.
  if (held == nullptr || held->hit_mask == nullptr) return PointOn(Lab(), *object);
  const RECT& r = object->rect_;
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  std::optional<POINT> best;
  long best_distance = 0;
  // Tries every third pixel of the target's rectangle as a pointer position. The carried picture
  // is centred on the pointer, so a picture of 60 by 40 at (300, 200) is tested from (270, 180). A
  // position counts only if the scene finds this very object there and not a neighbour.
  for (int y = r.top; y < r.bottom; y += 3) {
    for (int x = r.left; x < r.right; x += 3) {
      const CAdventureObject* found = Lab().scene()->FindAdventureObjectAt(
          x - held->scene_width / 2, y - held->scene_height / 2, held->hit_mask.get(), Lab());
      if (found != object) continue;
      const long dx = x - middle.x;
      const long dy = y - middle.y;
      // Keeps the position nearest the middle of the target, comparing squared distances, which
      // spares a root and gives the same order. On a tie the first one found stays.
      if (!best || dx * dx + dy * dy < best_distance) {
        best = POINT{x, y};
        best_distance = dx * dx + dy * dy;
      }
    }
  }
  return best ? best : PointOn(Lab(), *object);
}

void LabPlayer::DropOn(const std::string& name) {
  // The held item rides over to the target, rests there, and is let go.
  ASSERT_NE(Held(), -1) << "nothing is held to drop on " << name;
  // The point must be worked out while the item is still held, because it depends on that item's
  // shape.
  std::optional<POINT> at = DropPointOn(name);
  ASSERT_TRUE(at.has_value()) << name << " takes no drop (state " << State(name.c_str()) << ")";
  game_.MoveMouse(at->x, at->y);
  // The rest is 100 ms longer than the kClickToCarryMs a grab waits for its item to come onto the
  // pointer, so the click that lets go comes well after the pointer has arrived.
  game_.RunFor(CGameBaseUILayer::kClickToCarryMs + 100);
  game_.Click(at->x, at->y);
  game_.Frame();
}

void LabPlayer::PlayOpening(const LabBrew& brew) {
  // Even a visit that opens no book must wait for this, as the steps that follow click on the lab.
  ASSERT_TRUE(RunUntil([&] { return Lab().pending_reveals_.empty(); }, 20000)) << "the reveal does not end";
  // A lab the story opens again after its book was seen shows it no more.
  if (!brew.opens_book || Lab().book_seen_) return;
  ASSERT_TRUE(RunUntil([&] { return screen_->book_->IsVisible() && screen_->book_->alpha_ >= 255; }, 8000))
      << "the recipe book does not open by itself";
  // Page and potion differ by one, so potion 9 is expected on page 10. A wrong page is noted and
  // the book is still closed, so the rest of the visit gets played.
  EXPECT_EQ(screen_->book_->page_, brew.potion + 1) << "the book opens at the potion's page";
  game_.RunFor(600);
  game_.Click(kBelowTheBook.x, kBelowTheBook.y);
  // Both must hold: the lab has marked the book as seen, and the book is gone from view. While it
  // is still showing it could take the clicks meant for the table.
  ASSERT_TRUE(RunUntil([&] { return Lab().book_seen_ && !screen_->book_->IsVisible(); }, 4000))
      << "the recipe book does not close";
  game_.RunFor(800);
}

// Carries out one step. Failed ASSERTs return from here at once with a fatal failure, which
// PlayAll looks for; failed EXPECTs from the Is and VarIs kinds let the next step run.
void LabPlayer::Play(const LabStep& step) {
  CGameLabLayer& lab = Lab();
  const char* name = step.name.c_str();
  switch (step.what) {
    case LabDo::kGrab:
      ASSERT_EQ(Held(), -1) << "something is held already";
      game_.RunFor(100);
      ClickObject(step.name);
      // Without this the play would go on after a failed click and report a second, misleading
      // failure about an empty pointer.
      if (::testing::Test::HasFatalFailure()) return;
      game_.RunFor(CGameBaseUILayer::kClickToCarryMs);
      ASSERT_NE(Held(), -1) << step.name << " did not come onto the pointer";
      break;
    case LabDo::kDrop:
      DropOn(step.name);
      break;
    case LabDo::kPut:
      ASSERT_NE(Held(), -1) << "nothing is held to put on " << name;
      ClickObject(step.name);
      game_.RunFor(100);
      break;
    case LabDo::kClick:
      ClickObject(step.name);
      game_.RunFor(100);
      break;
    case LabDo::kWait:
      game_.RunFor(step.value);
      break;
    case LabDo::kUntil:
      ASSERT_TRUE(RunUntil([&] { return lab.GetObjectState(name) == step.value; }, kStepMs))
          << name << " stays in state " << lab.GetObjectState(name) << "; held: " << Held();
      break;
    case LabDo::kIs:
      EXPECT_EQ(lab.GetObjectState(name), step.value) << name;
      break;
    case LabDo::kIsNot:
      EXPECT_NE(lab.GetObjectState(name), step.value) << name;
      break;
    case LabDo::kUntilVar:
      ASSERT_TRUE(RunUntil([&] { return lab.GetScriptVar(name) == step.value; }, kStepMs))
          << name << " stays " << lab.GetScriptVar(name);
      break;
    case LabDo::kVarIs:
      EXPECT_EQ(lab.GetScriptVar(name), step.value) << name;
      break;
    case LabDo::kTalk: {
      CGameEffectsLayer& effects = *screen_->effects_;
      // A line counts as up only when the face panel has come in fully, at 255; clicking starts
      // after that.
      auto up = [&] { return effects.IsShowingLine() && effects.FacePanelProgress() == 255; };
      ASSERT_TRUE(RunUntil([&] { return Conversation() == name && up(); }, kStepMs))
          << name << " did not come; running: " << Conversation().c_str();
      // Clicks on until another conversation is running or this one pauses, at most 40 times with
      // 400 ms between clicks. The wall is chosen so that no object in the lab answers. The limit
      // keeps a conversation that never moves on from hanging the test.
      for (int clicks = 0; clicks < 40 && Conversation() == name && !effects.IsConversationPaused(); ++clicks) {
        game_.RunFor(400);
        game_.Click(kOnTheWall.x, kOnTheWall.y);
        game_.Frame();
      }
      ASSERT_TRUE(RunUntil([&] { return Conversation() != name || effects.IsConversationPaused(); }, 5000))
          << name << " does not end";
      break;
    }
    case LabDo::kTalkTo: {
      CGameEffectsLayer& effects = *screen_->effects_;
      auto waits = [&] { return Conversation() == name && effects.IsConversationPaused(); };
      // Here the clicks start without waiting for the named conversation, so they also move an
      // earlier one on. After each click the pause gets up to 1500 ms to come, which makes 30
      // seconds at most for the 20 clicks.
      for (int clicks = 0; clicks < 20 && !waits(); ++clicks) {
        game_.Click(kOnTheWall.x, kOnTheWall.y);
        RunUntil(waits, 1500);
      }
      ASSERT_TRUE(waits()) << name << " does not come to its pause; running: " << Conversation().c_str();
      break;
    }
    case LabDo::kBookShown:
      ASSERT_TRUE(RunUntil([&] { return screen_->book_->IsVisible() && screen_->book_->alpha_ >= 255; }, 4000))
          << "the recipe book does not come up";
      break;
    case LabDo::kCloseCard: {
      CPotionCardScreen* card = nullptr;
      // The condition stores the card's screen as it polls, so the pointer is the one from the
      // last look. It is not used again after the click that closes the card.
      ASSERT_TRUE(RunUntil([&] { return (card = game_.Top<CPotionCardScreen>()) != nullptr; }, kStepMs))
          << "no card comes; " << game_.DescribeScreens();
      ASSERT_TRUE(RunUntil([&] { return card->card_->appeared_; }, 4000)) << "the card does not show";
      if (pictures) game_.SavePicture("lab_visit_" + std::to_string(picture_visit) + "_card");
      game_.Click(kOnTheCard.x, kOnTheCard.y);
      ASSERT_TRUE(RunUntil([&] { return game_.TopScreen() == screen_; }, 4000))
          << "the card does not close; " << game_.DescribeScreens();
      break;
    }
    case LabDo::kOpenBook:
      ClickObject(step.name);
      if (::testing::Test::HasFatalFailure()) return;
      ASSERT_NE(game_.WaitForScreen<CGenericBookScreen>(3000), nullptr)
          << name << " opens no book; " << game_.DescribeScreens();
      game_.RunFor(800);
      break;
    case LabDo::kCloseBook:
      ASSERT_NE(game_.Top<CGenericBookScreen>(), nullptr) << "no book is open; " << game_.DescribeScreens();
      game_.Click(kBookClose.x, kBookClose.y);
      ASSERT_TRUE(RunUntil([&] { return game_.TopScreen() == screen_; }, 3000))
          << "the book does not close; " << game_.DescribeScreens();
      break;
    case LabDo::kMade: {
      // Reads the potion from the entry for the visit now open, so a Made step names none itself.
      // The IsPotion check must come first because the number indexes PotionAcquired, and visits 1
      // and 15 have kNoPotion.
      const int32_t potion = LabBrewFor(CurrentVisitIndex).potion;
      ASSERT_TRUE(story::IsPotion(potion)) << "the visit makes no potion";
      ASSERT_TRUE(RunUntil([&] { return CurrentUser.Progress.Working.PotionAcquired[potion]; }, 5000))
          << "the potion is not made";
      break;
    }
    case LabDo::kShelf:
      // The pointer rests on the tab long enough for the shelf to open, then moves away and waits
      // as long again, so that the next step finds the lab uncovered.
      game_.MoveMouse(kOnShelfTab.x, kOnShelfTab.y);
      game_.RunFor(1500);
      game_.MoveMouse(kAwayFromShelf.x, kAwayFromShelf.y);
      game_.RunFor(1500);
      break;
    case LabDo::kPicture:
      if (pictures) game_.SavePicture(step.name + picture_suffix);
      break;
  }
}

// Plays the steps from the first index up to but not including the second: 3 and 5 play steps 3
// and 4. An end beyond the list is cut to its size. Skipped steps keep their place, so the numbers
// in the trace are always those of the list.
void LabPlayer::PlayAll(const std::vector<LabStep>& steps, size_t from, size_t to, bool again) {
  for (size_t i = from; i < to && i < steps.size(); ++i) {
    const LabStep& step = steps[i];
    if (step.first_time_only && again) continue;
    SCOPED_TRACE("step " + std::to_string(i) + " on " + (step.name.empty() ? "the lab" : step.name));
    Play(step);
    // HasFatalFailure speaks for the whole test, not just for this step. If something failed
    // fatally before the list began, only the first step that is not skipped gets played.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

void LabPlayer::Leave(const LabBrew& brew) {
  // Only visits without a closing comic leave by the map, which has to become active before it
  // takes the click.
  if (!brew.comic) {
    ASSERT_TRUE(RunUntil([&] { return Lab().GetObjectState("LAB_MAP") == kStateActive; }, kStepMs))
        << "the map does not lead out";
    ClickObject("LAB_MAP");
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_TRUE(RunUntil(
      [&] {
        // The list of screens is fetched afresh at each look, and screen_ is only compared, never
        // followed, because the lab may already have been destroyed by then.
        const std::vector<CSMScreen*> screens = game_.Screens();
        return std::find(screens.begin(), screens.end(), screen_) == screens.end();
      },
      kStepMs))
      << "the lab is not left; " << game_.DescribeScreens();
}

void BrewLabVisit(GameDriver& game, int32_t visit) {
  ASSERT_TRUE(visit >= 0 && visit < kLabVisitCount) << "no lab visit " << visit;
  SCOPED_TRACE("lab visit " + std::to_string(visit + 1));
  LabPlayer player(game);
  // Has to come before anything else is asked of the player, because PlayOpening goes through the
  // lab screen straight away.
  ASSERT_NE(player.screen(), nullptr) << "no lab screen; " << game.DescribeScreens();
  // The Made step looks up its potion by CurrentVisitIndex, not by this argument. If the two
  // differed, one visit's steps would be checked against another visit's potion.
  ASSERT_EQ(CurrentVisitIndex, visit) << "the lab is open for another visit";
  // With pictures off, the Picture steps do nothing and a closed card is not saved either, while
  // the waits around them still run, so the timing stays the same.
  player.pictures = false;
  player.picture_visit = visit + 1;
  const LabBrew& brew = LabBrewFor(visit);
  {
    // Each phase has a block of its own so that its trace ends with it. A failure in the recipe is
    // then not also reported as part of the opening.
    SCOPED_TRACE("the opening");
    ASSERT_NO_FATAL_FAILURE(player.PlayOpening(brew));
  }
  {
    SCOPED_TRACE("before the recipe");
    ASSERT_NO_FATAL_FAILURE(player.PlayAll(brew.before));
  }
  {
    SCOPED_TRACE("the recipe");
    ASSERT_NO_FATAL_FAILURE(player.PlayAll(brew.recipe));
  }
  {
    SCOPED_TRACE("after the potion");
    ASSERT_NO_FATAL_FAILURE(player.PlayAll(brew.after));
  }
  SCOPED_TRACE("leaving the lab");
  ASSERT_NO_FATAL_FAILURE(player.Leave(brew));
}

}  // namespace game_test
