// CMapLayer: the painted map of the world, the one large layer of the map
// screen ("Data\Map.xml"). It draws the 28 locations (their areas in black
// and white, the open ones in colour with a name scroll and a resting bug),
// the scroll listing the ingredients of the potion in progress, the gnome,
// the potion book and the bug bowl; it highlights and names the location
// under the pointer and travels to it on a click. It also tells the story
// beat the map opened with: a conversation, then the bowl flying to the
// middle and spilling ten bugs that roll along painted paths and reveal
// the locations that open now.
//
// The class lives in several files by concern: map_layer.cc (creation,
// drawing order, input), map_locations.cc (the location records, reveals,
// hover and travel), map_ingredients.cc (the ingredient list and the way to
// the lab), map_story.cc (the beat's conversations) and map_bug_bowl.cc
// (the bowl and the bugs).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "gamedata/players/progress_data.h"
#include "platform/rect.h"
#include "play/effects/effects_owner.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"
#include "ui/particles/path_mover.h"

class CGameEffectsLayer;
class CMapLayer;
class CPotionCardLayer;
class CSMAnimationEffect;
class CSMImage;
class CSMLayerConstantValue;

// One location of the map, rebuilt whenever it is opened for another visit.
struct MapLocation {
  MapLocation();
  ~MapLocation();

  // Open in the progress and not waiting for its reveal.
  bool IsOpen(const CMapLayer& map) const;
  // The colour picture (or, failing that, the name scroll) at the point.
  bool HitTest(CMapLayer& map, int x, int y) const;
  // Travels to the location's scene and visit.
  void Enter(CMapLayer& map) const;

  bool hovered = false;
  int hover_time = 0;  // ms, 0..450
  int32_t location = 0;
  int32_t visit = 0;  // the open visit; 0 when closed
  int entry = 0;      // of the picture table
  POINT bw_position{};
  POINT colour_position{};
  POINT halo_position{};
  POINT name_centre{};
  POINT header_centre{-200, -200};
  // The area and colour pictures are the renderer's; the halo and the
  // scrolls are composed for the location and owned by it.
  std::unique_ptr<CSMImage> halo_image;
  std::unique_ptr<CSMImage> name_image;
  std::unique_ptr<CSMImage> header_image;
  int bw_image_id = -1;
  int colour_image_id = -1;
  int colour_width = 0;
  int colour_height = 0;
  int32_t ingredient = 64;
};

class CMapLayer : public CSMLayer, public CMapEffectsOwner {
 public:
  static constexpr int kMoverCount = 10;
  // A mover without a location to reveal.
  static constexpr int32_t kNoTarget = 28;
  // The control point where a path ends (of ten; the last only shapes it).
  static constexpr int kPathEndPoint = 8;
  // A resting bug lies turned by this many degrees.
  static constexpr float kRestingBugTurn = 50.0f;
  static constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
  // What the map's own effects report when they reach their last key frame
  // (the ids of the pictures they belong to, as the data names them).
  static constexpr int kBowlZoomDone = 1410;
  static constexpr int kRevealDone = 1521;
  static constexpr int kBowlFinalDone = 1522;
  static constexpr int kBowlReturned = 1523;

  CMapLayer(CProgressData* progress, bool opened_from_menu);
  ~CMapLayer() override;

  // ---- Layer hooks (map_layer.cc) ---------------------------------------

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void OnDraw() override;
  void OnDrawOver() override;
  void OnStart() override;
  void OnCreate() override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  void OnMouseMove(uint32_t keys, int x, int y) override;
  void OnChar(uint32_t character, uint32_t repeat, uint32_t flags) override;
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  bool OnTimer(int timer_id, int firing, int param) override;

  void DrawCentred(CSMImage* image, POINT centre);
  // "IMG_BUG_FULL" centred on the point, turned by the degrees.
  void DrawRestingBug(POINT at, float degrees);
  void DrawPotionName();

  // ---- Locations (map_locations.cc) -------------------------------------

  std::unique_ptr<MapLocation> BuildLocation(int32_t location, int32_t visit);
  // The location's record built anew for the visit.
  void ReplaceLocation(int32_t location, int32_t visit);
  // A copy of the scroll picture with the text in its middle (moved by
  // `text_dy`); owned by the caller, null without the picture.
  CSMImage* ComposeScroll(int scroll_id, const char* text, int text_dy);
  // The beat's new locations into the set and the progress (after the
  // beat's own changes), revealed by the bugs later.
  void SetNewLocations();
  void RevealNewLocations();
  bool IsNewPair(int32_t location, int32_t visit) const;
  // Hover at the point: the location, the gnome and the book, the cursor.
  void UpdateHover(int x, int y);
  // The hover again at the last mouse point.
  void RecomputeHover();
  // A bug of the current bowl has come to rest at the location's visit.
  bool HasArrivedBug(const MapLocation& location) const;
  MapLocation* GetLocation(int32_t location) const;
  // A location's reveal has ended: it draws itself from now on.
  void OnRevealDone(int32_t location);

  // ---- The ingredient list and the way to the lab (map_ingredients.cc) --

  void AttachPotionCard(CPotionCardLayer* card);
  POINT GetIngredientScrollPosition(int32_t ingredient);
  void ShowIngredientOnScroll(int32_t ingredient);
  void StartCardFade();
  bool IsIngredientCollected(int32_t ingredient) const;
  void PlayFoundLine(int name_width, int delay, int32_t ingredient, POINT point);
  // To the lab when every ingredient of the potion in progress is in; not
  // while a story beat is being told (its end tries again).
  void GoToLab();
  // An arrival the list cannot show clears its slot at once.
  void ClearPendingIngredient(int32_t ingredient);
  int CardAlpha() const;
  // The list is still fading in.
  bool IsCardFading() const;
  void DrawIngredientList();
  // A found line has been drawn to its end.
  void OnFoundLineDone(int32_t ingredient);
  // The way to the lab that waited for the end of the beat.
  void ResumeWaitingLab();

  // ---- The beat's conversations (map_story.cc) --------------------------

  void PlayArrivalConversation();
  void StartConversation(const char* id, int delay, bool appear);
  // The effects layer's calls: a conversation has ended; a pausing line
  // shows.
  void OnConversationDone(const CSMString& id) override;
  void OnConversationLine(const CSMString& id, int pause_number) override;
  // A click while a conversation runs: true when the conversation took it.
  bool AdvanceConversation();
  void StartHintConversation();
  void MarkStoryBeatSeen();
  // A conversation of the effects layer has not ended.
  bool IsConversationRunning() const;
  // A beat is still being told: its conversation, the bowl or the bugs.
  bool IsTellingStory() const;

  // ---- The bug bowl (map_bug_bowl.cc) -----------------------------------

  void PlayBowlZoom(int x, int y);
  void PlayBowlSpill();
  void StartBugMovers();
  void FinishBugMover(int index);
  // Enter, Esc, Space or quick continue: every rolling bug arrives at once.
  // Nothing when none rolls.
  void FinishBugMovers() override;
  bool AnyBugMoving() const;
  void LaunchBug(int index);
  void PlayLocationReveal(const MapLocation& location);
  void PlayBowlReturn();
  void OnBugMoversDone();
  // The rolled-up ball at the mover fades out.
  void RollUpBall(const PathMover& mover);
  // A bug unrolls (fades in) centred on the point, turned by the degrees,
  // and stays.
  void UnrollBug(POINT centre, float degrees);
  // The effects layer's quick-continue button.
  void ShowQuickContinue(bool shown);
  // The rolling bugs on by the milliseconds; true while one rolls.
  bool AdvanceBugMovers(int elapsed);
  void DrawBowl();

  // ---- Fields -----------------------------------------------------------

  bool opened_from_menu_;
  int32_t story_beat_ = 0;
  CProgressData* progress_;
  CPotionCardLayer* potion_card_ = nullptr;  // the screen's
  CGameEffectsLayer* effects_layer_ = nullptr;  // the screen's

  POINT gnome_point_{};
  POINT bowl_point_{};
  POINT ingredients_origin_{};
  POINT scl_fill_point_{};
  POINT book_open_point_{};
  POINT book_closed_point_{};
  POINT cc_header_point_{};
  const CSMLayerConstantValue* bw_points_ = nullptr;
  const CSMLayerConstantValue* colour_points_ = nullptr;
  const CSMLayerConstantValue* scroll_points_ = nullptr;
  const CSMLayerConstantValue* ingredient_offsets_ = nullptr;
  const CSMLayerConstantValue* location_paths_[30] = {};
  const CSMLayerConstantValue* bowl_paths_[kMoverCount] = {};
  CSMString cc_header_text_;
  const CSMLayerConstantValue* location_names_ = nullptr;
  const CSMLayerConstantValue* ingredient_names_ = nullptr;

  std::unique_ptr<CSMImage> gnome_halo_;
  std::unique_ptr<CSMImage> book_halo_;

  std::array<std::unique_ptr<MapLocation>, 28> locations_;
  MapLocation* hovered_location_ = nullptr;
  bool gnome_hovered_ = false;
  bool book_hovered_ = false;
  POINT last_mouse_{-200, -200};

  // The ingredient list.
  bool card_fade_ = false;
  bool card_fade_started_ = false;
  int card_fade_start_ = 0;
  bool arrivals_pending_ = false;
  int32_t pending_ingredients_[2] = {64, 64};
  bool shown_ = false;
  // GoToLab found everything collected while a beat was being told.
  bool lab_waiting_ = false;

  // The bowl and the bugs.
  bool bowl_busy_ = false;
  bool bowl_full_ = false;
  bool lid_off_ = false;
  std::set<VisitPair> new_pairs_;
  PathMover movers_[kMoverCount];
  // The mover's arrival has been played (once).
  bool mover_finished_[kMoverCount] = {};
  bool movers_done_ = true;  // OnBugMoversDone ran for the last start
};
