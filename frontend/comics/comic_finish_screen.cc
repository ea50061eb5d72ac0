/*
 * Plays a comic as numbered steps, a click moving it on once the running step has finished.
 * Decisions are kept apart from effects: PlanFinishStep and PlanAfterFinalBook only compute a plan
 * from the step and the count, and Carry applies it to the steps, sounds, timers and backgrounds.
 * Before step 3 the comic pushes a book screen and waits until its closing message comes back
 * through OnNotify. When the steps run out, clicks no longer count and a quit button fades in,
 * which leads to the main menu.
 */
#include "frontend/comics/comic_finish_screen.h"

#include "frontend/book/generic_book_screen.h"
#include "frontend/comics/comic_screen.h"
#include "frontend/game_menu/click_overlay_layer.h"
#include "frontend/screen_layers.h"
#include "gamedata/app/front_end_screens.h"
#include "gamedata/resource_name_table.h"
#include "play/screen_messages.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"

namespace {

constexpr const char* kFinishFile = "Data\\ComicFinish.xml";
constexpr int kFinishFadeMs = 500;
constexpr int kBackgroundSwapMs = 1000;
constexpr int kBloomDelayMs = 1500;
constexpr int kQuitButtonDelayMs = 3000;

// The postcards: the steps that zoom one in, and the pairs that land it.
bool ZoomsAPostcard(int step) {
  return step == 4 || step == 7 || step == 10;
}
bool LandsAPostcard(int step) {
  return step == 5 || step == 8 || step == 11;
}

// Starts the step (when the comic has it) and moves the current step on.
void StartInPlan(FinishStepPlan& plan, int& k, int count) {
  // The number moves on even when the comic lacks the step, so that EndIfDone still sees the count
  // reached.
  if (k < count) plan.started.push_back(k);
  ++k;
}

// The end of the comic once its current step has reached the count.
void EndIfDone(FinishStepPlan& plan, int count) {
  // With 13 steps, k = 11 starts 11 and 12 and moves on to 13, which ends the comic.
  if (plan.next_step < count) return;
  plan.ends = true;
  plan.delayed_sound = rid::IDR_OGG_MAGICAL_BLOOM;
  plan.delayed_sound_ms = kBloomDelayMs;
  plan.timers.emplace_back(kFinishQuitTimer, kQuitButtonDelayMs);
}

}  // namespace

// Here k is the next step to start, so the one the click ends is k - 1.
FinishStepPlan PlanFinishStep(int k, int count) {
  FinishStepPlan plan;
  plan.ended_step = k - 1;
  // The step 2 and the postcards' zooms are stopped, the landed postcards
  // stay; every other step fades out.
  if (plan.ended_step == 2 || ZoomsAPostcard(plan.ended_step)) {
    plan.end = StepEnd::kStop;
  } else if (LandsAPostcard(plan.ended_step)) {
    plan.end = StepEnd::kKeep;
  }
  if (k == 1) {
    plan.swap_backgrounds = true;
    plan.timers.emplace_back(kFinishBackgroundTimer, kBackgroundSwapMs);
  } else if (k == 3) {
    // Nothing starts yet and next_step stays 3: PlanAfterFinalBook starts that step once the book
    // is closed, and makes the end check that this early return leaves out.
    plan.timers.emplace_back(kFinishBookTimer, 0);
    plan.waits_for_book = true;
    plan.next_step = k;
    return plan;
  } else if (ZoomsAPostcard(k)) {
    plan.sound = rid::IDR_OGG_POSTCARD_ZOOM;
  } else if (LandsAPostcard(k)) {
    // The landing and the step after it start together: k = 5 starts 5 and 6 and moves on to 7.
    // The next plan then ends only step 6, so the postcard landed by step 5 stays.
    StartInPlan(plan, k, count);
    plan.sound = rid::IDR_OGG_SPIN_LAND;
  }
  StartInPlan(plan, k, count);
  plan.next_step = k;
  EndIfDone(plan, count);
  return plan;
}

FinishStepPlan PlanAfterFinalBook(int k, int count) {
  FinishStepPlan plan;
  // The step before the book was already ended by the plan that called the book, so there is none
  // to end here.
  plan.end = StepEnd::kKeep;
  StartInPlan(plan, k, count);
  plan.next_step = k;
  EndIfDone(plan, count);
  return plan;
}

// ---- CComicFinishLayer -------------------------------------------------------------

CComicFinishLayer::CComicFinishLayer() : CSMLayer(kFinishFile) {}

CComicFinishLayer::~CComicFinishLayer() = default;

CComicFinishScreen* CComicFinishLayer::Comic() const {
  // The cast is unchecked, so this layer may only be put on a CComicFinishScreen.
  return static_cast<CComicFinishScreen*>(screen_);
}

void CComicFinishLayer::OnDrawOver() {
  CoverWholePicture(*this);
}

void CComicFinishLayer::OnStart() {
  RegisterMouse();
}

void CComicFinishLayer::OnCreate() {
  running_ = false;
  waiting_for_book_ = false;
  // StartFirstStep starts step 0 itself, so the first click plans from step 1.
  current_step_ = 1;
  steps_.Collect(*this, kFinishFile, false);
  if (CSMLayer* quit = FindChild(rid::BTN_QUIT)) quit->SetVisible(false);
}

void CComicFinishLayer::StartFirstStep() {
  running_ = true;
  steps_.Start(0);
}

bool CComicFinishLayer::IsStepDone() const {
  // The alpha test holds clicks back during the background swap: the layer fades out by 500 ms,
  // waits for the timer at 1000 ms and is full again at about 1500 ms.
  return steps_.AllFinished() && alpha_ >= 255;
}

bool CComicFinishLayer::OnLButtonDown(uint32_t, int, int) {
  if (running_ && !waiting_for_book_ && IsStepDone()) NextStep();
  return true;
}

void CComicFinishLayer::NextStep() {
  Carry(PlanFinishStep(current_step_, steps_.Count()));
}

void CComicFinishLayer::ContinueAfterBook() {
  // Without this test a closing message that comes while no book is awaited would start a step out
  // of turn.
  if (!waiting_for_book_) return;
  waiting_for_book_ = false;
  Carry(PlanAfterFinalBook(current_step_, steps_.Count()));
}

void CComicFinishLayer::EndStep(int step, StepEnd end) {
  switch (end) {
    case StepEnd::kFadeOut:
      steps_.FadeOut(step);
      break;
    case StepEnd::kStop:
      steps_.Stop(step);
      break;
    case StepEnd::kKeep:
      break;
  }
}

void CComicFinishLayer::RestartStep(int step) {
  steps_.Start(step);
}

void CComicFinishLayer::Carry(const FinishStepPlan& plan) {
  EndStep(plan.ended_step, plan.end);
  if (plan.swap_backgrounds) {
    if (CSMLayer* first = Comic()->backgrounds_[0]) first->FadeAlpha(255, 0, kFinishFadeMs);
    // To 1, not 0: a fade to 0 would hide the layer, and with it the clicks.
    FadeAlpha(255, 1, kFinishFadeMs);
  }
  for (int step : plan.started) RestartStep(step);
  if (plan.sound != -1 && manager_->SoundController != nullptr)
    manager_->SoundController->PlaySample(plan.sound);
  for (const auto& [id, ms] : plan.timers) AddTimer(id, ms, 1, 0);
  if (plan.waits_for_book) waiting_for_book_ = true;
  current_step_ = plan.next_step;
  if (plan.ends) {
    running_ = false;
    PlaySoundDelayed(plan.delayed_sound, plan.delayed_sound_ms);
  }
}

bool CComicFinishLayer::OnTimer(int timer_id, int, int) {
  switch (timer_id) {
    case kFinishBackgroundTimer:
      if (CSMLayer* second = Comic()->backgrounds_[1]) second->FadeAlpha(0, 255, kFinishFadeMs);
      // Brings the layer back together with the second background, about half a second after the
      // first has faded out.
      FadeAlpha(0, 255, kFinishFadeMs);
      break;
    case kFinishBookTimer:
      manager_->PushScreen(new CGenericBookScreen("Data\\Final_Book.xml"), false, false);
      break;
    case kFinishQuitTimer:
      if (CSMLayer* quit = FindChild(rid::BTN_QUIT)) quit->FadeAlpha(0, 255, kFinishFadeMs);
      break;
    default:
      break;
  }
  return false;
}

// ---- CComicFinishScreen --------------------------------------------------------------

void CComicFinishScreen::CreateLayers() {
  backgrounds_[0] = AddScreenLayer(*this, new CSMLayer("Data\\ComicFinishBG1.xml"));
  backgrounds_[1] = AddScreenLayer(*this, new CSMLayer("Data\\ComicFinishBG2.xml"));
  // Stays hidden until kFinishBackgroundTimer fades it in.
  backgrounds_[1]->SetVisible(false);
  layer_ = AddScreenLayer(*this, new CComicFinishLayer);
  PlayComicMusic(*this, rid::MUSIC_1);
}

void CComicFinishScreen::OnShown() {
  // Until this call running_ is false and clicks on the layer do nothing.
  layer_->StartFirstStep();
}

void CComicFinishScreen::OnNotify(int source_id, int event, int, intptr_t, int) {
  if (source_id == msg::kGenericBookClosed && event == kNotifyMessage) layer_->ContinueAfterBook();
}

bool CComicFinishScreen::OnCommand(int command_id) {
  if (command_id == rid::BTN_QUIT) manager_->ChangeScreen(MakeMainMenu());
  return true;
}
