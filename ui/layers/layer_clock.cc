// The time-driven side of a layer: its clock (milliseconds since the start,
// standing still while the layer is disabled), the per-frame update of its
// timers, frame processors and alpha fade, and the drag the manager runs.
#include <algorithm>

#include "platform/numbers.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/layers/layer.h"

// ---- Clock --------------------------------------------------------------------

void CSMLayer::Start(int time) {
  // OnStart runs before started_ is set, so GetTime still answers 0 in it: a timer added there
  // counts from the start, and a processor or fade added there leaves registering to the next
  // line.
  OnStart();
  if ((!frame_processors_.empty() || fade_duration_ > 0) && !registered_update_) RegisterUpdate();
  started_ = true;
  start_time_ = time;
  // A layer disabled before its start stands still from its start on.
  if (clock_paused_) pause_time_ = time;
  // The size is read again on each pass, so children added by a handler while this runs are
  // started too, and the vector may grow. Children get the same start time as this layer.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Start(time);
}

int CSMLayer::GetTime() const {
  if (!started_) return 0;
  if ((enabled_ && parent_enabled_) || clock_always_runs_) return Now() - start_time_;
  // SuspendClock sets pause_time_, so a change of the enabled flags has to go with a call of it;
  // otherwise this would answer from an old pause.
  return pause_time_ - start_time_;
}

void CSMLayer::SuspendClock(bool freeze) {
  if (clock_always_runs_) return;
  // Processors run on game time and do not see start_time_ move, so each is told of the freeze
  // separately.
  for (CSMFrameProcessor* processor : frame_processors_) {
    if (processor != nullptr) processor->Suspend(freeze);
  }
  // A second freeze must not move pause_time_ on, or time already spent standing still would count
  // as layer time.
  if (freeze && !clock_paused_) {
    pause_time_ = Now();
    clock_paused_ = true;
  } else if (!freeze && clock_paused_) {
    clock_paused_ = false;
    // The start moves by the length of the pause. Started at 1000, frozen at 1500 and released at
    // 1800, the start becomes 1300 and the clock goes on from 500.
    start_time_ += Now() - pause_time_;
  }
}

// ---- Update ---------------------------------------------------------------------

bool CSMLayer::Update(int now) {
  if (!started_) return false;
  if (!IsShownAndEnabled() && active_only_when_shown_ && !clock_always_runs_) return false;
  Walk walk(this);
  const int local = now - start_time_;
  delta_ = local - last_time_;
  last_time_ = local;
  bool changed = false;

  // Timers, newest first; one firing per timer and update.
  for (auto it = timers_.begin(); it != timers_.end() && !ScreenListChanged; ++it) {
    LayerTimer& timer = *it;
    // The comparison is strict: with start 200 and interval 50 the timer first fires at layer time
    // 251.
    if (timer.removed || local - timer.start <= timer.interval) continue;
    const bool keep = FireTimer(timer);
    // The handler may have deleted the layer and its timer list with it, so this test comes before
    // anything of the timer is read.
    if (walk.gone()) return changed;
    // Only marked, because the list is being walked; Sweep takes it off later. A count of 0 goes
    // to -1 at the first firing, so such a timer repeats until OnTimer answers false.
    if (!keep || timer.remaining == 0) timer.removed = true;
  }

  // Frame processors run on the game time, not the layer time.
  for (auto it = frame_processors_.begin(); it != frame_processors_.end() && !ScreenListChanged; ++it) {
    CSMFrameProcessor* processor = *it;
    if (processor == nullptr) continue;
    if (processor->Update(now)) changed = true;
    if (walk.gone()) return changed;
    // Update may have led to DeleteFrameProcessor, which empties this slot and disposes of the
    // processor. The comparison keeps it from being disposed of twice.
    if (*it == processor && processor->finished_) {
      *it = nullptr;
      DisposeFrameProcessor(processor);
    }
  }

  if (fade_duration_ > 0) {
    const int elapsed = last_time_ - fade_start_;
    changed = true;
    if (elapsed > fade_duration_) {
      // Cleared before the two calls below, so that a fade started by one of their handlers is not
      // wiped out.
      fade_duration_ = 0;
      alpha_ = fade_to_;
      if (fade_to_ == 0) SetVisible(false);
      if (walk.gone()) return changed;
      OnFadeDone();
      if (walk.gone()) return changed;
    } else {
      // At half of a 200 ms fade from 1 to 255 this gives 1 + 127 = 128. At exactly the full
      // duration it reaches fade_to_; the branch above ends the fade on a later update.
      alpha_ = fade_from_ + platform::MulDiv(fade_to_ - fade_from_, elapsed, fade_duration_);
    }
  }

  // Last, because OnTick may delete the layer: after it only the local result and the walk's guard
  // are used.
  if (!ScreenListChanged && OnTick()) changed = true;
  return changed;
}

uint32_t CSMLayer::RestMs(int now) {
  // As Update: a layer not started, or hidden and standing still, does nothing.
  if (!started_) return kRestForever;
  if (!IsShownAndEnabled() && active_only_when_shown_ && !clock_always_runs_) return kRestForever;
  if (fade_duration_ > 0) return 0;
  uint32_t rest = TickRestMs();
  for (const CSMFrameProcessor* processor : frame_processors_) {
    if (processor == nullptr) continue;
    // Processors are asked in game time, while the timers below are compared in layer time, as in
    // Update.
    rest = std::min(rest, processor->RestMs(now));
    if (rest == 0) return 0;
  }
  const int local = now - start_time_;
  for (const LayerTimer& timer : timers_) {
    if (timer.removed) continue;
    // Update fires a timer once more than its interval has passed.
    const int due = timer.start + timer.interval + 1 - local;
    // With start 200 and interval 50, layer time 230 gives 21 ms to wait, and 251 gives 0.
    if (due <= 0) return 0;
    rest = std::min(rest, static_cast<uint32_t>(due));
  }
  return rest;
}

void CSMLayer::CatchUpRest(int now, int period) {
  // Keeps the next delta_ to about one period instead of the whole rest. With start 0, last time
  // 1000, now 5000 and period 16, last_time_ becomes 4984; the maximum keeps it from going back.
  last_time_ = std::max(last_time_, now - start_time_ - period);
}

// ---- Timers ----------------------------------------------------------------------

LayerTimer* CSMLayer::AddTimer(int id, int interval, int count, int param) {
  LayerTimer timer;
  timer.id = id;
  // Layer time stands still while the layer is disabled, so a pause does not use up the interval.
  timer.start = GetTime();
  timer.interval = interval;
  timer.remaining = timer.count = count;
  timer.param = param;
  // At the front, a timer added by a handler is not reached by the update pass under way. List
  // nodes stay in place, so the returned pointer holds until the timer is taken off.
  timers_.push_front(timer);
  return &timers_.front();
}

void CSMLayer::PlaySoundDelayed(int sample_id, int delay) {
  AddTimer(sample_id, delay, 1, 0)->sound = true;
}

bool CSMLayer::FireTimer(LayerTimer& timer) {
  // One interval a check: a late timer catches up one firing a frame.
  timer.start += timer.interval;
  timer.remaining -= 1;
  // With a count of 3 the firings are numbered 0, 1, 2. The timer must not be read after OnTimer
  // returns.
  if (!timer.sound) return OnTimer(timer.id, timer.count - timer.remaining - 1, timer.param);
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager != nullptr && manager->SoundController != nullptr) manager->SoundController->PlaySample(timer.id);
  return true;
}

// ---- Frame processors -------------------------------------------------------------

void CSMLayer::AddFrameProcessor(CSMFrameProcessor* processor) {
  InsertFrameProcessor(processor, nullptr);
}

void CSMLayer::InsertFrameProcessor(CSMFrameProcessor* processor, CSMFrameProcessor* before) {
  if (processor == nullptr) return;
  processor->owner_ = this;
  processor->OnAttach();
  // A `before` that is not in the list also puts the processor at the end, where it is updated and
  // drawn last.
  auto at = before != nullptr ? std::find(frame_processors_.begin(), frame_processors_.end(), before)
                              : frame_processors_.end();
  frame_processors_.insert(at, processor);
  // Before the start nothing is registered here; Start does it when it finds processors.
  if (started_ && !registered_update_) RegisterUpdate();
}

void CSMLayer::DeleteFrameProcessor(CSMFrameProcessor* processor) {
  if (processor == nullptr) return;
  auto it = std::find(frame_processors_.begin(), frame_processors_.end(), processor);
  if (it == frame_processors_.end()) return;
  // During a walk the slot is only emptied, since erasing it would invalidate the walk's iterator.
  if (walks_ > 0) {
    *it = nullptr;
  } else {
    frame_processors_.erase(it);
  }
  DisposeFrameProcessor(processor);
}

void CSMLayer::ResetFrameProcessors() {
  constexpr int kRewound = kProcessorAnimation | kProcessorAnimationEffect | kProcessorParticleEngine |
                           kProcessorCountdown;
  Walk walk(this);
  // A reference to the slot, so that emptying it below changes the list itself.
  for (CSMFrameProcessor*& processor : frame_processors_) {
    if (processor == nullptr || (processor->kind_ & kRewound) == 0) continue;
    if (processor->RemoveWhenDone()) {
      CSMFrameProcessor* removed = processor;
      processor = nullptr;
      DisposeFrameProcessor(removed);
    } else {
      processor->Rewind();
      if (walk.gone()) return;
    }
  }
}

// ---- Fade and drag -------------------------------------------------------------------

void CSMLayer::FadeAlpha(int from, int to, int duration) {
  if (from == 0) from = 1;
  fade_from_ = from;
  fade_to_ = to;
  // Has to be above 0 for a fade to run, since 0 marks that there is none.
  fade_duration_ = duration;
  fade_start_ = GetTime();
  alpha_ = from;
  // Shown even for a fade to 0, because Update may skip a hidden layer and the fade would not
  // advance.
  SetVisible(true);
  if (started_ && !registered_update_) RegisterUpdate();
}

void CSMLayer::BeginDrag(const RECT& limit) {
  if (manager_ != nullptr) manager_->BeginDrag(this, kDragReportClamped, limit);
}
