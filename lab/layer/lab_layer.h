// CGameLabLayer: the play layer of the potion lab (scene index 29). One lab
// visit brews the potion in progress: the visit's new ingredients fly to the
// shelf, the recipe book opens by itself, and once it has been closed the
// visit's script runs the recipe through clicks, held ingredients, events
// and commands, until "ACQUIRE_POTION" makes the potion and the visit is
// completed; the player leaves through "LAB_MAP".
//
// The code is split by concern: lab_setup.cc (building, loading the lab's
// objects, the visit set-up and its presentation, the reveal, the shelf and
// the reset), lab_play.cc (clicks, potions, events, commands, the timers,
// the book and the end of the visit) and lab_drawing.cc (the drawing over
// the scene, the rollover texts and the hint). The scripting operations are
// the play layer's.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gamedata/tables/potion_tables.h"
#include "play/layer/zandric_layer.h"

class CGameLabScreen;
class CPotionCardLayer;
struct LabVisitScript;

// The lab's fixed timers, effect and message ids.
namespace lab_timer {
inline constexpr int kInventoryOpens = 1558;
inline constexpr int kPotionAcquired = 1559;
inline constexpr int kJustAcquiredEnds = 1560;
inline constexpr int kPotionResetHint = 0x4000000;
}  // namespace lab_timer

// The effect of a visit's presentation, re-tagged so that its end is heard.
inline constexpr int kLabPresentationEffect = 1561;

// The lab's event kinds.
namespace lab_event {
inline constexpr const char* kIngredientGrabbed = "INGREDIENT_GRABBED";
inline constexpr const char* kIngredientsRevealed = "LAB_INGREDIENTS_REVEALED";
inline constexpr const char* kPotionReset = "POTION_RESET";
inline constexpr const char* kPotionAcquired = "POTION_ACQUIRED";
inline constexpr const char* kBookOpened = "BOOK_OPENED";
inline constexpr const char* kBookClosing = "BOOK_CLOSING";
inline constexpr const char* kBookClosed = "BOOK_CLOSED";
inline constexpr const char* kGenericBookClosed = "GENERIC_BOOK_CLOSED";
inline constexpr const char* kInSceneInventoryReturn = "IN_SCENE_INV_RETURN";
}  // namespace lab_event

class CGameLabLayer : public CGameZandricLayer {
 public:
  // Milliseconds the acquired potion stays on the book after it was made.
  static constexpr int kJustAcquiredMs = 7000;

  CGameLabLayer(const char* layer_file, const char* scene_file);
  ~CGameLabLayer() override;

  // ---- CSMLayer --------------------------------------------------------------

  // The end of a presentation (1561); everything else as the play layer.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The play layer's picture, "LAB_MAP" over the glow, the hint caption.
  void OnDraw() override;
  // The potion being brewed on the open book of the table.
  void OnDrawOver() override;
  // Enter, Escape or Space finish the reveal while its button is up.
  void OnChar(uint32_t character, uint32_t repeat, uint32_t flags) override;
  // The rollover texts, then the play layer's tick.
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  bool OnTimer(int timer_id, int firing, int param) override;

  // ---- CGameZandricLayer --------------------------------------------------------

  void LoadScene() override;
  void StartCurrentActivity() override;
  POINT GetHintOrigin() override;
  void OnQuickContinue() override;
  bool TestObjectClick(int32_t object_id, int32_t held_item, int32_t x, int32_t y) override;
  bool OnObjectClick(const CSMString& object, const CSMString& held_item, int x, int y) override;
  bool OnPotionUsed(const CSMString& potion, const CSMString& target, int x, int y) override;
  bool ShowAdventureHint() override;
  void OnPotionCardClosed(int32_t potion, bool push) override;
  bool UsesRapidClickPenalty() override { return false; }
  int GetRolloverCursor() override { return kCursorHand; }
  bool SuppressRollover() override;
  bool AllowsInputDuringConversation() override { return true; }
  void SetUpAdventure() override;
  void StartAdventure() override;
  void OnScriptEvent(const ScriptEvent& event) override;
  void OnGameCommand(const GameCommand& command) override;

  // ---- Visit set-up, shelf, reveal and reset (lab_setup.cc) -----------------------

  void SetUpLabDecor();
  // Every recipe ingredient whose shelf object is inactive (4) is active
  // again.
  void EnableShelfIngredients();
  void PutIngredientInPot(int32_t ingredient);
  // A click with nothing held on a shelf object: the ingredient goes onto
  // the pointer. False when the object is no takeable recipe ingredient.
  bool GrabIngredient(const CSMString& object);
  // The bar gave back a cursor object: the ingredient is on the shelf again.
  bool ReturnIngredientToShelf(const CSMString& cursor_object);
  void StartIngredientReveal();
  // A flight to the shelf has ended.
  void OnIngredientShelved(int32_t ingredient);
  void PostIngredientsRevealed();
  // A wrong step spoils the potion: the visit starts its recipe again.
  void ResetPotion();

  // The table lookups of the lab's objects (the same for every visit).
  static const char* GetIngredientItemName(int32_t ingredient);
  static const char* GetIngredientCursorName(int32_t ingredient);
  // The cursor object's name and whether the shelf object goes when taken.
  static const char* GetIngredientCursorInfo(int32_t ingredient, bool& take_away);
  static int32_t FindLabIngredient(const char* object_name);

  // ---- Clicks, book and the end of the visit (lab_play.cc) -----------------------

  // Every path answers handled.
  bool DispatchObjectClick(const CSMString& object, const CSMString& held_item);
  // "LAB_BOOKOPEN" or "LAB_BOOKCLOSED", whichever stands for the book now.
  const char* GetBookObjectName() const;
  void UpdateBookObject(int state, bool commit);
  void OpenBook(bool open);
  void ShowGnomeFactsBook();
  void ShowDragonsBook();
  // A held item let go on the wrong object: on the book it waits on the
  // pointer while the book is open; anywhere else the potion is spoiled.
  bool OnWrongItemDrop(const CSMString& object, const CSMString& held_item);
  void AcquirePotion();
  void CompleteVisit();
  void PostBookOpened();
  void PostBookClosing();
  void OnBookClosed(int tag);
  void PostGenericBookClosed();
  void PostPotionAcquired();
  // The visit's grab check (asked only while probing); true without one.
  bool CanGrabIngredient(const CSMString& cursor_object);

  // A lab step names an item the data lacks: said once on stderr, so that a
  // missing name cannot stall a visit unseen (the play layer's scripting
  // operations serve the lab otherwise).
  void OnMissingName(const char* what, const CSMString& name) override;

  // ---- Drawing, rollover texts and hints (lab_drawing.cc) ----------------------------

  // The text centred at (0, 0), scaled, turned and moved by the transform,
  // glyph by glyph as the fonts lay out text.
  void DrawCentredText(int font_id, const CSMString& text, const CSMMatrix3& transform);
  void ShowRolloverText();

  // ---- Fields, in the order the layer keeps them ----------------------------------------

  std::vector<int32_t> pending_reveals_;
  bool book_seen_ = false;
  bool book_hidden_ = false;
  bool rollover_texts_ = true;
  bool hint_search_ = true;
  bool just_acquired_ = false;
  int32_t acquired_potion_ = kNoPotion;
  CSMString acquired_potion_name_;
  CSMString hint_text_;
  // The card was switched to the potion in progress at the first drawing
  // of an open book.
  bool card_switched_ = false;
  // The player left for the map: nothing of the visit acts any more.
  bool left_ = false;
  std::set<std::string> reported_items_;
  // Where the click being handled went (picture coordinates): a jar taken
  // from the shelf is lifted centred there.
  POINT click_point_{0, 0};

  CGameLabScreen* LabScreen() const;
  CPotionCardLayer* PotionCard() const;
  const LabVisitScript& Script() const;
  // The potion in progress of the working record (14 for none or a damaged
  // value).
  static int32_t InProgressPotion();
  // The visit is complete (the screen writes no save any more).
  bool VisitCompleted() const;

 private:
  // The end of a presentation: the reveal starts and the visit's card or
  // book is laid out.
  void OnPresentationEnded();
  void StartPresentation(const char* effect, const char* text_effect, const char* fade_effect);
  void RedrawScene();
};

// The end of a lab visit: the whole stack becomes the map.
void LeaveLabToMap();
