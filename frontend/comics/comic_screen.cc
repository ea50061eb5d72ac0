/*
 * Runs the intro comic as two layers on one screen, each with its own step counter. The screen
 * starts the first page when it is shown, and a page that has used up its steps calls NextPage,
 * which cross-fades to the second page or leaves the screen. On the second page a click normally
 * releases the paused background instead of starting a step, and a key-frame notice from one of
 * those animations then starts it. Clicks have no effect while that background runs or a step
 * still animates.
 */
#include "frontend/comics/comic_screen.h"

#include "frontend/destinations.h"
#include "frontend/screen_layers.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"

namespace {

constexpr const char* kPageFiles[2] = {"Data\\ComicIntro1.xml", "Data\\ComicIntro2.xml"};
constexpr int kPageCrossFadeMs = 1000;
constexpr int kComicMusicFadeInMs = 500;
constexpr float kComicMusicStartSeconds = 3.0f;

// Page 2's background, in the order the page names them.
constexpr const char* kIntroBackground[] = {
    "ANI_INTRO_BACKGROUND", "ANI_INTRO_ADVERTISEMENTREF", "ANI_INTRO_ADVERTISEMENTZOOM",
    "ANI_INTRO_LINETWO",    "ANI_INTRO_LINEONE",          "ANI_INTRO_BANNERTEXT",
    "ANI_INTRO_GNOMES",     "ANI_INTRO_LADYREF",          "ANI_INTRO_LADYZOOM",
    "ANI_INTRO_NIGHTFALL"};

}  // namespace

void PlayComicMusic(CSMScreen& screen, int music_id) {
  if (screen.manager_ == nullptr || screen.manager_->SoundController == nullptr) return;
  screen.manager_->SoundController->PlayStream(music_id, false, kComicMusicFadeInMs, kComicMusicStartSeconds,
                                               0, kMusicSlot);
}

// ---- CComicLayer -----------------------------------------------------------------

CComicLayer::CComicLayer(int page_index) : CSMLayer(kPageFiles[page_index]), page_index_(page_index) {}

CComicLayer::~CComicLayer() = default;

CComicScreen* CComicLayer::Comic() const {
  return static_cast<CComicScreen*>(screen_);
}

void CComicLayer::OnStart() {
  RegisterMouse();
  RegisterUpdate();
}

void CComicLayer::OnCreate() {
  running_ = false;
  current_step_ = 1;
  steps_.Collect(*this, kPageFiles[page_index_], true);
  if (page_index_ != 1) return;
  for (const char* name : kIntroBackground) {
    CSMAnimationEffect* effect = FindComicAnimation(*this, kPageFiles[page_index_], name);
    if (effect == nullptr) continue;
    background_.push_back(effect);
    // Started and paused at once, the background stands ready but still until
    // HoldBackground(false) lets it run.
    effect->Start();
    effect->Pause(true);
    if (effect->id_ == rid::ANI_INTRO_LADYZOOM) lady_zoom_ = effect;
  }
  // OnNotify depends on this flag: the zoom's key frames tell page 2 when to bring its next pair.
  if (lady_zoom_ != nullptr) lady_zoom_->notify_layer_ = true;
}

void CComicLayer::HoldBackground(bool hold) const {
  for (CSMAnimationEffect* effect : background_) effect->Pause(hold);
}

void CComicLayer::StartFirstStep() {
  running_ = true;
  steps_.Start(0);
}

void CComicLayer::NextStep() {
  const int k = current_step_;
  // The last pair is not faded out by itself; on page 1 it goes with the cross-fade of the whole
  // page.
  if (k >= steps_.Count()) {
    running_ = false;
    Comic()->NextPage();
    return;
  }
  steps_.FadeOut(k - 1);
  // Page 2 runs its background first, unless the lady's zoom, which says
  // when it stops, is missing or has already played out: then the pair
  // comes at once instead of being waited for in vain.
  if (page_index_ == 1 && lady_zoom_ != nullptr && !IsAnimationFinished(lady_zoom_)) {
    HoldBackground(false);
    background_running_ = true;
  } else {
    steps_.Start(k);
  }
  // Advanced even while the background still runs, which is why OnNotify starts current_step_ - 1:
  // a click at k = 1 leaves 2 here, and the notice then starts step 1.
  current_step_ = k + 1;
}

void CComicLayer::OnNotify(int source_id, int event, int value1, intptr_t value2, int) {
  if (page_index_ != 1 || source_id != rid::ANI_INTRO_LADYZOOM || event != kNotifyKeyFrame) return;
  // A notice that arrives when no click has released the background must not start a step.
  if (!background_running_) return;
  const bool hold = value1 == kIntroBackgroundHoldKey;
  if (hold) HoldBackground(true);
  // At the hold key the background is paused for the next click; a value2 of 1 brings the pair
  // without pausing it.
  if (hold || value2 == 1) {
    background_running_ = false;
    steps_.Start(current_step_ - 1);
  }
}

bool CComicLayer::OnLButtonDown(uint32_t, int, int) {
  if (!steps_.AllFinished()) return true;
  // The background animations are not among the steps, so AllFinished says nothing about them and
  // the flag has to be checked as well.
  if (running_ && !background_running_) NextStep();
  return true;
}

bool CComicLayer::OnTimer(int timer_id, int, int) {
  if (timer_id != current_step_) return false;
  if (current_step_ < steps_.Count()) {
    NextStep();
  } else {
    running_ = false;
    Comic()->NextPage();
  }
  return false;
}

// ---- CComicScreen ----------------------------------------------------------------

void CComicScreen::CreateLayers() {
  pages_[0] = AddScreenLayer(*this, new CComicLayer(0));
  pages_[1] = AddScreenLayer(*this, new CComicLayer(1));
  pages_[1]->SetVisible(false);
  PlayComicMusic(*this, rid::MUSIC_15);
  // Set as the pages are built, so leaving the comic early still counts as having seen it.
  CurrentUser.IntroComicSeen = true;
}

void CComicScreen::OnShown() {
  if (page_ == 0) pages_[0]->StartFirstStep();
}

void CComicScreen::NextPage() {
  ++page_;
  if (page_ == 1) {
    pages_[0]->FadeAlpha(255, 0, kPageCrossFadeMs);
    pages_[1]->FadeAlpha(0, 255, kPageCrossFadeMs);
    pages_[1]->StartFirstStep();
  } else if (page_ == 2) {
    manager_->ChangeScreen(MakeDestination(Destination::kFirstLabVisit));
  }
}
