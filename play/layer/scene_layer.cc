// The play layer's life: building it, loading and preparing the scene,
// rendering the scene picture and the rollover glow, drawing, the state of
// the interrupted-scene save, and what the scene's object list asks of the
// layer.
#include <cstdio>

#include "gamedata/app/base_app.h"
#include "gamedata/players/record_fields.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "play/hints/blink_highlight.h"
#include "runtime/core/archive.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

namespace {

// The four pieces of a close-up panel's frame and where they lie.
struct FramePiece {
  int id;
  int x;
  int y;
};
// Places are in scene picture coordinates; DrawZoomFrames shifts them when it paints into a
// smaller picture.
constexpr FramePiece kSmallFrame[] = {{rid::IMG_ZOOM_FRAME_SM_LEFT, 346, 169},
                                      {rid::IMG_ZOOM_FRAME_SM_RIGHT, 662, 185},
                                      {rid::IMG_ZOOM_FRAME_SM_TOP, 362, 169},
                                      {rid::IMG_ZOOM_FRAME_SM_BOTTOM, 362, 485}};
constexpr FramePiece kLargeFrame[] = {{rid::IMG_ZOOM_FRAME_LG_LEFT, 96, 34},
                                      {rid::IMG_ZOOM_FRAME_LG_RIGHT, 912, 50},
                                      {rid::IMG_ZOOM_FRAME_LG_TOP, 112, 34},
                                      {rid::IMG_ZOOM_FRAME_LG_BOTTOM, 112, 582}};
// The scene whose close-ups have the small frame.
constexpr int32_t kSmallFrameScene = 1;

constexpr uint32_t kOpaqueBlack = 0xFF000000;

// The glow of a hinted object: it fades in and pulses twice (2400 ms).
AnimationKeyFrame* SelectionFrames() {
  constexpr int kAlphas[7] = {0, 255, 100, 255, 100, 255, 0};
  auto* frames = new AnimationKeyFrame[7];
  for (int i = 0; i < 7; ++i) {
    // The first frame takes no time and the six after it 400 ms each, which gives the 2400 ms.
    frames[i].alpha = kAlphas[i];
    frames[i].duration = i == 0 ? 0 : 400;
  }
  frames[0].visible = 0;
  return frames;
}

// Null when the processor found under the id is not an animation effect.
CSMAnimationEffect* FindEffect(CSMLayer& layer, int id) {
  return dynamic_cast<CSMAnimationEffect*>(layer.FindFrameProcessor(id));
}

}  // namespace

// The script is chosen from the global CurrentVisitIndex at this moment, so the player's place
// must be set before the layer is built. PrepareSceneTransition moves the place for this reason
// and puts it back afterwards.
CGameZandricLayer::CGameZandricLayer(const char* layer_file, const char* scene_file, int32_t scene_index)
    : CGameBaseZandricLayer(layer_file),
      scene_index_(scene_index),
      scene_file_path_(scene_file),
      script_(ResolveSceneScript(scene_index, CurrentVisitIndex)) {}

// A prepared screen is still here only if its transition never completed: CompleteSceneTransition
// clears the pointer before it hands the screen to the manager, so the screen is not deleted
// twice.
CGameZandricLayer::~CGameZandricLayer() {
  if (scene_ != nullptr) scene_->ClearImageCaches();
  delete prepared_screen_;
  delete pending_potion_card_;
}

CGameZandricScreen* CGameZandricLayer::PlayScreen() const {
  return dynamic_cast<CGameZandricScreen*>(screen_);
}

// LeaveScene and CompleteSceneTransition raise no_save_ on the screen, and that flag doubles as
// the sign that the visit is ending. Without a play screen the answer is false.
bool CGameZandricLayer::IsVisitEnding() const {
  const CGameZandricScreen* screen = PlayScreen();
  return screen != nullptr && screen->no_save_;
}

CSMString CGameZandricLayer::NameOf(int32_t id) {
  return id > 0 ? LookupResourceName(id) : CSMString();
}

void CGameZandricLayer::PlaySound(int id) {
  if (manager_ != nullptr && manager_->SoundController != nullptr) manager_->SoundController->PlaySample(id);
}

// ---- Loading and preparing ------------------------------------------------------------

void MarkSceneEntered(int32_t scene) {
  // Only the working record changes here; the caller commits it, as LoadScene and
  // CompleteSceneTransition both do. A number that is no scene is ignored.
  ProgressRecord& progress = CurrentUser.Progress.Working;
  if (story::IsScene(scene)) {
    progress.SceneFlags[scene] = true;
    progress.LocationFlags[scene] = true;
  }
}

// Builds what PrepareScene and the drawing rely on: the scene, its picture, the halo settings and
// the effects. It must run before PrepareScene, RenderScene or SerializeState, which use scene_
// without a null check.
void CGameZandricLayer::LoadScene() {
  // A screen built ahead for a fast transition is not entered yet: the
  // transition does this when it hands the screen over.
  const CGameZandricScreen* screen = PlayScreen();
  if (screen == nullptr || !screen->for_transition_) {
    MarkSceneEntered(scene_index_);
    // A player who quits inside the scene resumes on the map, with the
    // scene's flags kept.
    CurrentUser.ResumePlace = story::kResumeMap;
    CurrentUser.PendingStoryBeat = 0;
    CurrentUser.Progress.Commit();
    if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();
  }

  // -1 means that no close-up is open; DrawZoomFrames paints a frame from 0 upwards.
  ActiveZoom = -1;
  activity_zoom_ = -1;
  // The document is released to scene_ only when it is of the scene type. Otherwise the unique_ptr
  // frees it on return, and scene_ stays as it was for the check below.
  std::unique_ptr<CSMXMLBase> document(manager_->ResourceManager->LoadXML(scene_file_path_, false));
  if (dynamic_cast<CXMLZandricScene*>(document.get()) != nullptr)
    scene_.reset(static_cast<CXMLZandricScene*>(document.release()));
  // A scene file that cannot be read gives a scene without objects.
  if (scene_ == nullptr) scene_ = std::make_unique<CXMLZandricScene>();

  const POINT size = GetPointConstant(rid::POINT_SCENE_DIMENSIONS);
  // Without valid dimensions there is no picture. RenderScene and OnDraw then skip it, and HitTest
  // answers false, so the layer counts as hit nowhere.
  if (size.x > 0 && size.y > 0) scene_picture_.reset(manager_->Renderer->CreateImage(size.x, size.y));
  if (content_ != nullptr) {
    halo_.colour = static_cast<uint32_t>(content_->GetIntConstant(rid::COLOR_HALO, true));
    halo_.size = content_->GetIntConstant(rid::INT_HALO_SIZE, true);
    halo_.weight = content_->GetIntConstant(rid::INT_HALO_WEIGHT, true);
    halo_.inner_glow = content_->GetIntConstant(rid::INT_HALO_INNERGLOW, true);
  }

  rollover_emitter_ = FindParticleEngine(*this, rid::PE_ADVENTURE_SELECTION);
  penalty_emitter_ = FindParticleEngine(*this, rid::PE_MISSED_CLICK_PENALTY);
  conversation_emitter_ = FindParticleEngine(*this, rid::PE_CONVERSATION);
  text_popup_template_ =
      FindEffect(*this, scene_index_ == kLabSceneIndex ? rid::ANI_TEXT_POPUP_LAB : rid::ANI_TEXT_POPUP);

  selection_effect_ = new CSMAnimationEffect;
  AddFrameProcessor(selection_effect_);
  selection_effect_->SetKeyFrames(SelectionFrames(), 7, true, true);

  hint_objects_usable_ = true;
  gauge_charging_ = false;
  click_ring_.Clear();
  penalty_cursor_active_ = false;
  cursor_to_restore_ = kCursorArrow;
  delayed_in_progress_potion_ = kNoPotion;
  blink_ = std::make_unique<BlinkHighlight>(this);

  if (scene_index_ != kLabSceneIndex) {
    SceneObjectWalk walk;
    for (CHintObject* hint = scene_->FirstHintObject(walk); hint; hint = scene_->NextHintObject(walk)) {
      if (hint->IsVisible()) hint->SetHighlighted(false);
    }
  }
}

// With no current activity the answer is -1, so comparisons with a real kind simply fail and
// callers need no null check.
int CGameZandricLayer::CurrentActivityKind() const {
  const CActivityBase* activity = CurrentUser.GetCurrentActivity();
  return activity != nullptr ? activity->GetKind() : -1;
}

// A fresh visit sets up whichever activity is current. A restored one sets up only an adventure
// again; the other kinds keep the object states SerializeState loaded, which a second setup could
// overwrite. The full render comes last so that it shows the outcome.
void CGameZandricLayer::PrepareScene(bool restored) {
  restored_ = restored;
  if (!restored) ActivityRunning = false;
  if (scene_index_ == kLabSceneIndex) {
    // The lab has its hint ready at once; elsewhere the gauge starts here only if some recharge
    // time is left over.
    SetHintReady();
  } else if (CurrentUser.HintRechargeLeft > 0) {
    StartHintGauge(false);
  }
  CActivityBase* activity = CurrentUser.GetCurrentActivity();
  if (activity != nullptr) {
    if (restored && activity->GetKind() == kAdventureActivity) {
      // The adventure is rebuilt from reset object states, so the view goes back to the activity's
      // own close-up. A save with ActiveZoom 3 and activity_zoom_ -1 resumes with no close-up
      // open.
      scene_->ResetAdventureObjectStates();
      ActiveZoom = activity_zoom_;
    }
    if (!restored || activity->GetKind() == kAdventureActivity) {
      switch (activity->GetKind()) {
        case kAdventureActivity:
          SetUpAdventureActivity();
          break;
        case kHiddenObjectActivity:
          SetUpHiddenObjectActivity(*activity);
          break;
        case kIngredientCollectionActivity:
          scene_->ActivateVisitObjects();
          break;
      }
    }
  }
  RenderScene(true, nullptr);
}

// ---- Drawing ----------------------------------------------------------------------------

void CGameZandricLayer::DrawZoomFrames(CSMImage* target, int origin_x, int origin_y) {
  if (ActiveZoom < 0) return;
  const auto& pieces = scene_index_ == kSmallFrameScene ? kSmallFrame : kLargeFrame;
  // The origin is the target picture's top left corner in the scene. For a rollover picture at
  // 300,150 the small frame's left piece, at 346,169, lands at 46,19.
  for (const FramePiece& piece : pieces)
    BlitImageByIdAt(target, piece.id, piece.x - origin_x, piece.y - origin_y);
}

// Repaints the whole picture from black, objects first and the close-up frame over them. The
// rollover picture shows the same objects, so it is rebuilt each time as well, or it would lie
// over the scene with an outdated view.
void CGameZandricLayer::RenderScene(bool refresh_rects, const CGameBaseObject* glowing) {
  if (scene_picture_ != nullptr) {
    scene_picture_->Fill(kOpaqueBlack);
    scene_->DrawObjects(*this, scene_picture_.get(), ActiveZoom, refresh_rects, glowing);
    DrawZoomFrames(scene_picture_.get(), 0, 0);
  }
  RebuildRolloverPicture();
  RedrawNeeded = 1;
}

// The area the glow may cover, in scene coordinates. A glow image brings its own place and size;
// otherwise the object's rectangle grows by the halo size on all sides. With a halo size of 8, an
// object from 100 to 140 gives 92 to 148.
RECT CGameZandricLayer::RolloverRect(const CGameBaseObject& object) {
  const CRolloverObject* glowing = AsRolloverObject(&object);
  if (glowing != nullptr && glowing->HasGlowImage()) {
    const ImageInfo glow = GetImageInfo(glowing->glow_id_);
    return RECT{glowing->glow_x_, glowing->glow_y_, glowing->glow_x_ + glow.width,
                glowing->glow_y_ + glow.height};
  }
  return RECT{object.rect_.left - halo_.size, object.rect_.top - halo_.size, object.rect_.right + halo_.size,
              object.rect_.bottom + halo_.size};
}

void CGameZandricLayer::RebuildRolloverPicture() {
  // The old picture goes first, so every early return below leaves none and OnDraw shows the plain
  // scene.
  rollover_picture_.reset();
  if (rollover_object_ == nullptr || manager_ == nullptr) return;
  const RECT rect = RolloverRect(*rollover_object_);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  rollover_picture_.reset(manager_->Renderer->CreateImage(width, height));
  if (rollover_picture_ == nullptr) return;
  rollover_picture_->Fill(kOpaqueBlack);
  scene_->DrawObjectsToImage(rollover_object_, *this, rollover_picture_.get(), ActiveZoom, true);
  // This picture is drawn opaque over the scene, so it needs its own copy of the frame where the
  // two overlap.
  DrawZoomFrames(rollover_picture_.get(), rect.left, rect.top);
  rollover_x_ = rect.left;
  rollover_y_ = rect.top;
}

void CGameZandricLayer::OnDraw() {
  // The scene must come first, since the rollover picture lies on top of it.
  if (scene_picture_ != nullptr) DrawImage(255, 0, 0, scene_picture_.get());
  if (rollover_picture_ != nullptr) DrawImage(255, rollover_x_, rollover_y_, rollover_picture_.get());
}

void CGameZandricLayer::OnStart() {
  RegisterMouse();
  RegisterMouseMoves();
  RegisterHover();
  RegisterCommands();
  RegisterUpdate();
  RegisterChars();
}

bool CGameZandricLayer::HitTest(int x, int y) {
  if (scene_picture_ == nullptr) return false;
  const POINT origin = GetScreenPosition();
  return PtInRect(
      RECT{origin.x, origin.y, origin.x + scene_picture_->width_, origin.y + scene_picture_->height_},
      POINT{x, y});
}

// ---- The interrupted-scene save -----------------------------------------------------------

void CGameZandricLayer::SerializeState(CSMArchive& archive) {
  // Saving and loading run the same calls, so their order is the save's format. Values travel as
  // 16 bits and must fit in them.
  auto serialize16 = [&archive](int32_t& value) { SerializeInt16(archive, value); };
  serialize16(ActiveZoom);
  serialize16(activity_zoom_);
  serialize16(CurrentActivityIndex);
  scene_->SerializeObjects(archive);
  // On loading, this test sees the activity index read just above, so the index has to come before
  // the found set. Other kinds of activity store no set.
  if (CurrentActivityKind() != kHiddenObjectActivity) return;
  // An empty entry travels as -1 and comes back empty.
  for (CGameBaseObject*& object : FoundSet) {
    // A pointer means nothing in a later run, so the object's place in the scene list is stored
    // instead; loading needs the same list to be in place already.
    int32_t index = object != nullptr ? scene_->GetObjectListIndex(object) : -1;
    serialize16(index);
    if (archive.IsLoading()) object = scene_->GetObjectByListIndex(index);
  }
}

// ---- What the scene's object list asks of the layer ------------------------------------------

void CGameZandricLayer::BlitImageByIdAt(CSMImage* target, int32_t id, int32_t x, int32_t y) {
  // The class name is needed: without it the method would call itself without end. The same holds
  // for the three other forwarding methods below.
  CSMLayer::BlitImageByIdAt(target, id, x, y);
}

bool CGameZandricLayer::GetImageSize(int32_t id, int32_t& width, int32_t& height) {
  const ImageInfo info = GetImageInfo(id);
  width = info.width;
  height = info.height;
  // Both sizes are written even when the answer is false, which means that either one is zero or
  // less.
  return info.width > 0 && info.height > 0;
}

CSMImage* CGameZandricLayer::ResolveImage(int32_t id, RECT& rect, bool& packed) {
  return CSMLayer::ResolveImage(id, rect, packed);
}

bool CGameZandricLayer::HitTestImagePixel(int32_t id, int32_t x, int32_t y, int32_t threshold,
                                          int32_t radius) {
  return CSMLayer::HitTestImagePixel(id, x, y, threshold, radius);
}

CSMImage* CGameZandricLayer::CreateHaloImageById(int32_t id, uint32_t colour, int32_t size, int32_t weight,
                                                 int32_t inner_glow) {
  return CSMLayer::CreateHaloImageById(id, colour, size, weight, inner_glow);
}

// Sets only the picture and the place; the caller starts the effect. A null effect is allowed here
// and in the two methods below.
void CGameZandricLayer::ShowEffectImageById(CSMAnimationEffect* effect, int32_t image_id, int32_t x,
                                            int32_t y) {
  if (effect == nullptr) return;
  effect->SetImageId(image_id);
  effect->base_x_ = x;
  effect->base_y_ = y;
}

void CGameZandricLayer::ShowEffectImage(CSMAnimationEffect* effect, CSMImage* image, int32_t x, int32_t y) {
  if (effect == nullptr) return;
  effect->SetImage(image, nullptr, false);
  effect->base_x_ = x;
  effect->base_y_ = y;
}

void CGameZandricLayer::FadeOutEffect(CSMAnimationEffect* effect) {
  if (effect == nullptr) return;
  effect->notify_layer_ = false;
  effect->SetKeyFramesFromConstant(rid::AS_TEXTPOPUP_FADEOUT, true);
  // The effect is to be removed when the fade ends, so callers should not hold on to it after this
  // call.
  effect->remove_when_done_ = true;
  effect->Pause(false);
  effect->Start();
}
