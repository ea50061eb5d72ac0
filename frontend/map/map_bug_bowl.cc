// The bug bowl: the full bowl flies to the middle of the map and spills, ten
// bugs rolled up into balls roll along painted paths, and those whose path
// leads to a location that opens now reveal it as they arrive; the others
// unroll at the end of their path. Enter, Esc, Space or quick continue
// bring every rolling bug to its end at once.
#include <algorithm>
#include <utility>
#include <vector>

#include "frontend/map/map_layer.h"
#include "frontend/map/map_location_table.h"
#include "frontend/map/scene_indexes.h"
#include "gamedata/resource_name_table.h"
#include "platform/numbers.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_constants.h"

namespace {

// Half of the 1024 x 768 picture.
constexpr POINT kScreenCentre{512, 384};
constexpr int kBowlZoomMs = 500;
constexpr int kBowlZoomEaseX = -10;
constexpr int kBowlZoomEaseY = 10;
// The final picture of the spill shows from 270 ms and fades over 500 ms.
constexpr int kFinalPictureDelay = 270;
constexpr int kFinalPictureFadeMs = 500;
constexpr int kBugStartTimer = 1522;
constexpr int kBugStartMs = 500;
constexpr int kBugDropSoundDelay = 200;
// Reveals and the bugs' rolling up and unrolling.
constexpr int kFadeMs = 1000;
// The rolling ball changes its picture every 30 ms, through four.
constexpr int kBallFrameMs = 30;
// DrawBowl adds 0 to 3 to IMG_BUG_BALL1, so the four ball pictures need consecutive ids.
constexpr int kBallFrames = 4;
constexpr float kRadiansToDegrees = 180.0f / 3.1415927f;

// A key frame at a position with an alpha and a visibility, reached after
// `duration` ms.
AnimationKeyFrame Key(POINT at, int alpha, bool visible, int duration, float rotation = 0.0f) {
  // Fields not set here, such as the easing, keep the frame's defaults; callers that want easing
  // set it on the returned key.
  AnimationKeyFrame frame;
  frame.x = at.x;
  frame.y = at.y;
  frame.alpha = alpha;
  frame.visible = visible ? 1 : 0;
  frame.duration = duration;
  frame.rotation = rotation;
  return frame;
}

// The top-left corner that centres a picture of that size on the point.
POINT Centred(POINT centre, int width, int height) {
  return {centre.x - width / 2, centre.y - height / 2};
}

// An effect of the layer that plays the key frames once; its picture as the
// caller sets it before it starts.
CSMAnimationEffect* AddEffect(CSMLayer& layer, const std::vector<AnimationKeyFrame>& keys, int anchor,
                              int notify_id, bool remove_when_done) {
  // The keys are copied into a new array because callers pass temporary vectors, which are gone by
  // the time the effect plays.
  auto* effect = new CSMAnimationEffect;
  layer.AddFrameProcessor(effect);
  auto* frames = new AnimationKeyFrame[keys.size()];
  std::copy(keys.begin(), keys.end(), frames);
  effect->anchor_ = anchor;
  effect->SetKeyFrames(frames, static_cast<int>(keys.size()), true, true);
  // With -1 the layer gets no notice from the effect. Any other id comes back to OnNotify as the
  // source id and selects the next stage there.
  if (notify_id != -1) {
    effect->id_ = notify_id;
    effect->notify_layer_ = true;
  }
  effect->remove_when_done_ = remove_when_done;
  return effect;
}

// Fades in from nothing over a second, then goes.
std::vector<AnimationKeyFrame> FadeInKeys(POINT at) {
  // The picture is at full alpha after 1000 ms and the last key hides it at once. From then on
  // OnDraw has to show the location itself.
  return {Key(at, 0, false, 0), Key(at, 0, true, 0), Key(at, 255, true, kFadeMs), Key(at, 255, false, 0)};
}

}  // namespace

// ---- The bowl ---------------------------------------------------------------------

void CMapLayer::PlayBowlZoom(int x, int y) {
  // The bowl's stages are chained by notices through OnNotify: kBowlZoomDone starts the spill,
  // kBowlFinalDone the return, and kBowlReturned ends it. An effect that loses its id would stop
  // the chain and leave bowl_busy_ set.
  const ImageInfo place = GetImageInfo(rid::IMG_BUG_BOWL);
  const ImageInfo full = GetImageInfo(rid::IMG_BUG_BOWL_FULL);
  // The full picture is centred on the middle of the empty one, so the two may differ in size.
  // With x = 100, an empty bowl 80 wide and a full one 100 wide, the middle is 140 and the left
  // edge 90.
  const POINT from = Centred({x + place.width / 2, y + place.height / 2}, full.width, full.height);
  const POINT to = Centred(kScreenCentre, full.width, full.height);
  AnimationKeyFrame middle = Key(to, 255, true, kBowlZoomMs);
  middle.ease_x = kBowlZoomEaseX;
  middle.ease_y = kBowlZoomEaseY;
  CSMAnimationEffect* zoom =
      AddEffect(*this, {Key(from, 255, true, 0), middle, Key(to, 255, false, 0)}, ALIGN_CENTER, kBowlZoomDone, true);
  zoom->SetImageId(rid::IMG_BUG_BOWL_FULL);
  zoom->Start();
  // Keeps DrawBowl from drawing the resting bowl a second time while the effects show it.
  bowl_busy_ = true;
  manager_->ResetCursor();
  RedrawNeeded = 1;
}

// The bowl counts as empty from here on, so DrawBowl shows the empty picture once bowl_busy_ is
// cleared.
void CMapLayer::PlayBowlSpill() {
  bowl_full_ = false;
  const ImageInfo bowl = GetImageInfo(rid::IMG_BUG_BOWL);
  const POINT corner = Centred(kScreenCentre, bowl.width, bowl.height);
  // If the layer has no such animation, the final picture, the timer and the sound still go ahead,
  // so the chain is not broken.
  if (auto* spill = dynamic_cast<CSMAnimation*>(FindFrameProcessor(rid::ANI_BUG_BOWL_SPILL))) {
    spill->x_ = static_cast<float>(corner.x);
    spill->y_ = static_cast<float>(corner.y);
    spill->Start();
  }
  // Fades from 255 to 0 and ends about 270 + 500 = 770 ms after the spill starts. The bugs start
  // on a 500 ms timer, so they are normally rolling before the bowl goes back.
  CSMAnimationEffect* last = AddEffect(
      *this, {Key(corner, 255, false, 0), Key(corner, 0, true, kFinalPictureFadeMs), Key(corner, 255, false, 0)},
      ALIGN_LEFT_TOP, kBowlFinalDone, true);
  last->SetImageId(rid::IMG_BUG_BOWL_ANI_FINAL);
  last->start_delay_ = kFinalPictureDelay;
  last->Start();
  AddTimer(kBugStartTimer, kBugStartMs, 1, 0);
  manager_->ResetCursor();
  PlaySoundDelayed(rid::IDR_OGG_BUG_DROP, kBugDropSoundDelay);
  RedrawNeeded = 1;
}

// The last key hides the effect at bowl_point_, the same corner at which DrawBowl draws the empty
// bowl as soon as the kBowlReturned notice has cleared bowl_busy_.
void CMapLayer::PlayBowlReturn() {
  const ImageInfo bowl = GetImageInfo(rid::IMG_BUG_BOWL);
  const POINT from = Centred(kScreenCentre, bowl.width, bowl.height);
  AnimationKeyFrame home = Key(bowl_point_, 255, false, 0);
  home.ease_x = home.ease_y = kBowlZoomEaseX;
  CSMAnimationEffect* back = AddEffect(*this, {Key(from, 255, true, 0), home}, ALIGN_CENTER, kBowlReturned, true);
  back->SetImageId(rid::IMG_BUG_BOWL);
  back->Start();
}

// ---- The bugs ---------------------------------------------------------------------

void CMapLayer::StartBugMovers() {
  // Each mover first gets its plain bowl path and no target; the loop over new_pairs_ then
  // overwrites the first few. kind_ holds the location to reveal and state_ its visit.
  for (int k = 0; k < kMoverCount; ++k) {
    PathMover& mover = movers_[k];
    const CSMLayerConstantValue* path = bowl_paths_[k];
    mover.SetPath(GetPointArrayData(path), GetPointArrayCount(path));
    mover.kind_ = kNoTarget;
    mover.state_ = 0;
  }
  // The new locations, in order, each get a bug whose path leads there.
  int k = 0;
  for (const VisitPair& pair : new_pairs_) {
    // Pairs beyond the number of movers get no bug, and so no reveal from FinishBugMover.
    if (k == kMoverCount) break;
    const int entry = map_table::EntryIndex(pair.first, pair.second);
    // A pair without a table entry uses up no mover. If the second of three pairs has none, movers
    // 0 and 1 take the first and third, and the others keep their bowl paths.
    if (entry < 0) continue;
    const CSMLayerConstantValue* path = location_paths_[entry];
    movers_[k].SetPath(GetPointArrayData(path), GetPointArrayCount(path));
    movers_[k].kind_ = pair.first;
    movers_[k].state_ = pair.second;
    ++k;
  }
  // The flags are reset only when all paths are set. A mover_finished_ left true from an earlier
  // spill would make FinishBugMover return at once and its location would not be revealed.
  for (int i = 0; i < kMoverCount; ++i) {
    movers_[i].moving_ = true;
    movers_[i].arrived_ = false;
    movers_[i].elapsed_ = 0;
    mover_finished_[i] = false;
  }
  movers_done_ = false;
  ShowQuickContinue(true);
  RedrawNeeded = 1;
}

// Returns true if a bug was rolling when the call began, so the tick in which the last one arrives
// still counts as a change.
bool CMapLayer::AdvanceBugMovers(int elapsed) {
  bool moving = false;
  for (int k = 0; k < kMoverCount; ++k) {
    if (!movers_[k].moving_) continue;
    movers_[k].Advance(elapsed);
    moving = true;
    // Advance has cleared moving_, which means the bug reached its end in this step.
    if (!movers_[k].moving_) FinishBugMover(k);
  }
  return moving;
}

bool CMapLayer::AnyBugMoving() const {
  return std::any_of(std::begin(movers_), std::end(movers_), [](const PathMover& m) { return m.moving_; });
}

// Safe to call on any key press: without a rolling bug it does nothing. Otherwise each one still
// moving goes through the same finish as a normal arrival, reveals included.
void CMapLayer::FinishBugMovers() {
  if (!AnyBugMoving()) return;
  for (int k = 0; k < kMoverCount; ++k) {
    if (movers_[k].moving_) FinishBugMover(k);
  }
}

// mover_finished_ lets each mover finish once per spill, whether it arrives by itself or is
// brought to its end.
void CMapLayer::FinishBugMover(int index) {
  if (index < 0 || index >= kMoverCount || mover_finished_[index]) return;
  mover_finished_[index] = true;
  PathMover& mover = movers_[index];
  mover.Finish();
  const MapLocation* target = mover.kind_ != kNoTarget ? GetLocation(mover.kind_) : nullptr;
  if (target == nullptr) {
    LaunchBug(index);
  } else {
    // The location's picture and the resting bug fade in while the ball fades out, all over the
    // same second. The turn is positive here, while OnDraw gives its matrix -kRestingBugTurn for
    // the bug it draws at an open location; change the two together.
    PlayLocationReveal(*target);
    RollUpBall(mover);
    UnrollBug(mover.destination_, kRestingBugTurn);
  }
  const bool all = std::all_of(std::begin(mover_finished_), std::end(mover_finished_), [](bool f) { return f; });
  // Reached with the last mover, so the conversation and the waiting lab are handled once per
  // spill.
  if (all && !movers_done_) {
    movers_done_ = true;
    OnBugMoversDone();
  }
}

// For a bug without a location to reveal. FinishBugMover has already called Finish, so position_
// is where the ball stops; the bug lies there at a random turn below 360 degrees.
void CMapLayer::LaunchBug(int index) {
  const PathMover& mover = movers_[index];
  RollUpBall(mover);
  const POINT at{static_cast<int>(mover.position_.x), static_cast<int>(mover.position_.y)};
  UnrollBug(at, static_cast<float>(platform::Rand() % 360));
}

// Fades the ball out where it stopped. The heading is in radians and the key frame wants degrees
// with the opposite sign: a heading of 1.5708 gives a turn of -90.
void CMapLayer::RollUpBall(const PathMover& mover) {
  const ImageInfo ball = GetImageInfo(rid::IMG_BUG_BALL1);
  const POINT at = Centred({static_cast<int>(mover.position_.x), static_cast<int>(mover.position_.y)}, ball.width,
                           ball.height);
  const float turn = -mover.heading_ * kRadiansToDegrees;
  CSMAnimationEffect* fading = AddEffect(*this,
                                         {Key(at, 255, false, 0, turn), Key(at, 255, true, 0, turn),
                                          Key(at, 0, true, kFadeMs, turn), Key(at, 0, false, 0, turn)},
                                         ALIGN_CENTER, -1, true);
  fading->SetImageId(rid::IMG_BUG_BALL1);
  fading->Start();
}

// The last key stays visible and the effect is not removed when done, so the bug remains lying on
// the map.
void CMapLayer::UnrollBug(POINT centre, float degrees) {
  const ImageInfo bug = GetImageInfo(rid::IMG_BUG_FULL);
  const POINT at = Centred(centre, bug.width, bug.height);
  CSMAnimationEffect* resting = AddEffect(*this,
                                          {Key(at, 0, false, 0, degrees), Key(at, 0, true, 0, degrees),
                                           Key(at, 255, true, kFadeMs, degrees), Key(at, 255, true, 0, degrees)},
                                          ALIGN_CENTER, -1, false);
  resting->SetImageId(rid::IMG_BUG_FULL);
  resting->Start();
}

// Only the colour picture sends a notice, so OnRevealDone runs once per location; param_ tells it
// which one.
void CMapLayer::PlayLocationReveal(const MapLocation& location) {
  CSMAnimationEffect* colour =
      AddEffect(*this, FadeInKeys(location.colour_position), ALIGN_LEFT_TOP, kRevealDone, true);
  colour->SetImageId(location.colour_image_id);
  colour->param_ = location.location;
  colour->Start();
  for (const auto& [image, centre] : {std::pair{location.name_image.get(), location.name_centre},
                                      std::pair{location.header_image.get(), location.header_centre}}) {
    // A location may lack a name or header picture. The images are only lent through get(), and
    // the location goes on owning them.
    if (image == nullptr) continue;
    CSMAnimationEffect* scroll =
        AddEffect(*this, FadeInKeys(Centred(centre, image->width_, image->height_)), ALIGN_CENTER, -1, true);
    scroll->SetImage(image, nullptr, false);
    scroll->Start();
  }
}

// ResumeWaitingLab comes last and does nothing while the story is still being told; lab_waiting_
// then stays set for a later try.
void CMapLayer::OnBugMoversDone() {
  ShowQuickContinue(false);
  if (story_beat_ == 16) StartConversation("SCL3_CONVO_MAP_PRE2", 1000, true);
  MarkStoryBeatSeen();
  ResumeWaitingLab();
}

// ---- Drawing ------------------------------------------------------------------------

void CMapLayer::DrawBowl() {
  // With the lid off, a busy bowl is not drawn here at all, since the zoom, spill and return
  // effects show it.
  if (!lid_off_) {
    DrawImageById(rid::IMG_BUG_BOWL_LID, bowl_point_.x, bowl_point_.y);
  } else if (!bowl_busy_) {
    DrawImageById(bowl_full_ ? rid::IMG_BUG_BOWL_FULL : rid::IMG_BUG_BOWL, bowl_point_.x, bowl_point_.y);
  }
  for (const PathMover& mover : movers_) {
    if (!mover.moving_) continue;
    // The transform holds the ball's place and turn, so the picture is drawn at 0, 0. After 100
    // ms, 100 / 30 = 3 picks the fourth picture; at 120 ms it is the first again.
    const CSMMatrix3 transform = mover.GetTransform();
    DrawImageById(rid::IMG_BUG_BALL1 + (mover.elapsed_ / kBallFrameMs) % kBallFrames, 0, 0, nullptr, &transform);
  }
}
