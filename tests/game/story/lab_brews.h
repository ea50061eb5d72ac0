// The sixteen lab visits as a player plays them, by clicks at drawn pixels:
// each visit's steps, once, in a table (its opening, its recipe, its end),
// the player that carries them out on the lab screen, and one call that
// brews a visit from its opening to the lab left on the way on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game_driver.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "platform/rect.h"

namespace game_test {

// Plays the lab visit on the top screen of `game` (a CGameLabScreen opened by the story for visit
// `visit`, 0-based 0..15, with the player's progress as the story left it) from its opening (ingredient
// reveals, the book opening by itself, the gnome's conversations clicked through) to its end: the potion
// made, its card closed, the visit completed and the lab left on its way to the next screen (the map, a
// comic, ...), by clicks at drawn pixels as a player makes them. Fails the running test with gtest
// assertions naming the step that did not take.
void BrewLabVisit(GameDriver& game, int32_t visit);

// One step of a visit.
enum class LabDo {
  kGrab,       // a click on a jar or a tool with nothing held; it comes onto the pointer
  kDrop,       // the held item is carried over the object, rests there, and is let go
  kPut,        // the held item is let go by a click on the object, straight from where it is
  kClick,      // a click on the object
  kWait,       // time passes (value: ms)
  kUntil,      // time passes until the object is in the state (value)
  kIs,         // the object is in the state now
  kIsNot,      // the object is not in the state now
  kUntilVar,   // time passes until the script variable has the value
  kVarIs,      // the script variable has the value now
  kTalk,       // the conversation comes up; its lines are clicked on up to a pause or its end
  kTalkTo,     // the lines are clicked on until the conversation waits at a pause
  kBookShown,  // the recipe book has come up
  kCloseCard,  // the potion card comes up on its own screen and is closed
  kOpenBook,   // a click on the object opens a book screen over the lab
  kCloseBook,  // the book screen is closed at its ribbon
  kMade,       // time passes until the visit's potion is made
  kShelf,      // the potion shelf is opened at its tab and left again
  kPicture,    // the screen is written to build/test-pictures/NAME.png
};

struct LabStep {
  LabDo what;
  std::string name;
  int value = 0;
  // Played the first time through only: after a reset the gnome's lesson
  // is not given again.
  bool first_time_only = false;
};

LabStep Grab(const std::string& name);
LabStep GrabJar(int32_t ingredient);  // the ingredient's shelf jar
LabStep Drop(const std::string& name);
LabStep Put(const std::string& name);
LabStep ClickOn(const std::string& name);
LabStep Wait(int ms);
LabStep Until(const std::string& name, int state);
LabStep Is(const std::string& name, int state);
LabStep IsNot(const std::string& name, int state);
LabStep UntilVar(const std::string& name, int value);
LabStep VarIs(const std::string& name, int value);
LabStep Talk(const std::string& conversation);
LabStep TalkTo(const std::string& conversation);
LabStep BookShown();
LabStep CloseCard();
LabStep OpenBook(const std::string& name);
LabStep CloseBook();
LabStep Made();
LabStep Shelf();
LabStep Picture(const std::string& name);
LabStep Once(LabStep step);
// A jar from the shelf carried onto an object: grabbed, held, dropped there.
std::vector<LabStep> Carry(int32_t ingredient, const std::string& onto);

// The index just after the first of `steps` that is `step` (what it does,
// on what, with what value): where a walk-through leaves the recipe to
// spoil it. The running test fails when there is none.
size_t StepAfter(const std::vector<LabStep>& steps, const LabStep& step);

// A visit: what the story gives it, its steps, and what it leaves.
struct LabBrew {
  const char* what;
  int32_t visit;
  int32_t potion;        // made by the visit; kNoPotion for none
  int32_t entry_potion;  // in progress when it opens
  int32_t card;          // the card it gives, kNoPotion for none
  int32_t next_potion;   // in progress when it is over
  bool opens_book;       // the recipe book opens by itself after the reveal
  std::vector<LabStep> before;  // after the opening, up to the recipe
  std::vector<LabStep> recipe;  // what a spoiled potion starts again
  std::vector<LabStep> after;   // from the potion made to the visit complete
  bool comic = false;           // the visit ends on a comic of its own, not by the map
};

// The visit's brew (0..15), in the order the story's tests play it.
const LabBrew& LabBrewFor(int32_t visit);

// A cauldron ingredient that tints the water: the tint it shows and how long
// after its drop the tint comes.
struct KettleIngredient {
  int32_t index;
  const char* tint;
  int tint_after_ms = 0;
};
// Into the cauldron as the `nth` (1-based) of `all`, counted in the script's
// variable `count`; until the last, the water shows the ingredient's tint.
std::vector<LabStep> IntoTheKettle(const KettleIngredient& ingredient, const char* count, int nth, int all);

// The cauldron's orders of the Rose-Colored Glasses (visit 14) and the
// Twitterpated Dragon (visit 16), and their recipes in an order.
namespace rose {
inline constexpr int32_t kVisit = 13;
inline constexpr int32_t kPotion = 12;
inline constexpr int32_t kReadingGlasses = 46;
inline constexpr KettleIngredient kWitchHazel{61, "P14_WITCHHAZELWATER"};
inline constexpr KettleIngredient kToadstools{59, "P14_TOADSTOOLWATER"};
inline constexpr KettleIngredient kPrimrose{44, "P14_PRIMROSEWATER"};
inline constexpr KettleIngredient kLilacNectar{33, "P14_LILACNECTARWATER"};
inline constexpr KettleIngredient kBeesKnees{6, "P14_BEESKNEESWATER"};
// The fairies laugh first; the tint and the count come 1500 ms later.
inline constexpr KettleIngredient kFairyLaughter{23, "P14_FAIRYLAUGHTERWATER", 1600};
inline constexpr const char* kCount = "P14_CAULDRONITEMS";
inline constexpr const char* const kTints[] = {"P14_WITCHHAZELWATER", "P14_LILACNECTARWATER",
                                               "P14_BEESKNEESWATER",  "P14_TOADSTOOLWATER",
                                               "P14_PRIMROSEWATER",   "P14_FAIRYLAUGHTERWATER"};
// The six in the order, then the glasses into the rose water.
std::vector<LabStep> Recipe(std::span<const KettleIngredient> order);
}  // namespace rose
namespace dragon {
inline constexpr int32_t kVisit = 15;
inline constexpr int32_t kPotion = 13;
inline constexpr int32_t kRabbitFoot = 45;
inline constexpr KettleIngredient kDragonBreath{20, "P15_DRAGONSBREATHWATER"};
inline constexpr KettleIngredient kPassionFruit{42, "P15_PASSIONFRUITWATER"};
inline constexpr KettleIngredient kPrimrose{44, "P15_PRIMROSEWATER"};
inline constexpr KettleIngredient kDandelions{18, "P15_DANDELIONWATER"};
inline constexpr KettleIngredient kAngelica{0, "P15_ANGELICAWATER"};
inline constexpr const char* kCount = "P15_CAULDRONITEMS";
inline constexpr const char* const kTints[] = {"P15_DANDELIONWATER", "P15_PASSIONFRUITWATER",
                                               "P15_DRAGONSBREATHWATER", "P15_ANGELICAWATER",
                                               "P15_PRIMROSEWATER"};
// The five in the order, then the rabbit's foot bathes a bunny, clicked.
std::vector<LabStep> Recipe(std::span<const KettleIngredient> order);
}  // namespace dragon

// Plays steps on the lab screen of a game. Hint dialogs that come up over
// the lab while it waits are closed by their OK, as a player closes them.
class LabPlayer {
 public:
  // The lab screen on top of the game (under a hint dialog, if one is up).
  explicit LabPlayer(GameDriver& game);
  LabPlayer(GameDriver& game, CGameLabScreen* screen) : game_(game), screen_(screen) {}

  CGameLabScreen* screen() const { return screen_; }
  CGameLabLayer& Lab() const { return *screen_->LabLayer(); }
  int State(const char* name) const { return Lab().GetObjectState(name); }
  int32_t Held() const;
  CSMString Conversation() const;

  // The reveal, then the recipe book that opens by itself, closed.
  void PlayOpening(const LabBrew& brew);
  void Play(const LabStep& step);
  // The steps [from, to) of a list; `again` leaves the first-time ones out.
  void PlayAll(const std::vector<LabStep>& steps, size_t from = 0, size_t to = SIZE_MAX, bool again = false);
  // The visit complete: out by the map (or its comic), and the lab gone.
  void Leave(const LabBrew& brew);

  // The game runs until `done` holds, closing hint dialogs on the way.
  bool RunUntil(const std::function<bool()>& done, int max_ms);
  // Closes a hint dialog standing over the lab; false when none is up.
  bool CloseHintDialog();
  void ClickObject(const std::string& name);
  // Where the held item let go meets the object, nearest its middle.
  std::optional<POINT> DropPointOn(const std::string& name);
  void DropOn(const std::string& name);

  // Picture steps write their pictures (off: they are skipped).
  bool pictures = true;
  // The number that names the card's picture.
  int picture_visit = 0;
  // Ends the names of the pictures (a walk-through's case).
  std::string picture_suffix;

 private:
  GameDriver& game_;
  CGameLabScreen* screen_ = nullptr;
};

}  // namespace game_test
