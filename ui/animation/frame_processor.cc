/*
 * Gives processors their shared behaviour: reports to screen and layer, start sounds, pause
 * bookkeeping, sheet cutting and deferred deletion. Walks count their nesting in walk_depth; while
 * it is above zero DisposeFrameProcessor only queues, and the outermost walk empties the queue.
 * Notify and NotifyValues open walks of their own, so a processor disposed of by a handler lives
 * until they return. The depth and the queue are shared by all layers and have no lock, so walks
 * and disposals must stay on one thread.
 */
#include "ui/animation/frame_processor.h"

#include <vector>

#include "runtime/draw/draw_state.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace {

int walk_depth = 0;
std::vector<CSMFrameProcessor*> disposed;

}  // namespace

FrameProcessorWalk::FrameProcessorWalk() {
  ++walk_depth;
}

FrameProcessorWalk::~FrameProcessorWalk() {
  // The depth stays at 1 while the queue is deleted, so walks opened by destructors do not start a
  // second deletion. The loop goes by index because the vector may grow and move meanwhile.
  if (walk_depth > 1) {
    --walk_depth;
    return;
  }
  // In the order they were disposed of; destructors may dispose of more,
  // which join the queue.
  for (size_t i = 0; i < disposed.size(); ++i) delete disposed[i];
  disposed.clear();
  walk_depth = 0;
}

void DisposeFrameProcessor(CSMFrameProcessor* processor) {
  if (processor == nullptr) return;
  if (walk_depth > 0) {
    disposed.push_back(processor);
  } else {
    delete processor;
  }
}

CSMFrameProcessor::~CSMFrameProcessor() = default;

bool CSMFrameProcessor::RemoveWhenDone() {
  return false;
}

void CSMFrameProcessor::OnAttach() {}

void CSMFrameProcessor::Rewind() {}

void CSMFrameProcessor::Notify(int event) {
  FrameProcessorWalk walk;  // the handlers may dispose of this processor
  NotifyValues(event, 0, 0);
  CSMScreenManager* manager = Manager();
  CSMSoundController* sound = manager != nullptr ? manager->SoundController : nullptr;
  if (sound == nullptr) return;
  if (start_sound_id_ != -1) {
    sound->PlaySample(start_sound_id_);
    if (start_sound_once_) start_sound_id_ = -1;
  }
  if (start_voice_over_id_ != -1) {
    sound->PlayStream(start_voice_over_id_, true, 0, 0, 0, kVoiceSlot);
    if (start_voice_over_once_) start_voice_over_id_ = -1;
  }
}

void CSMFrameProcessor::NotifyValues(int event, int value1, intptr_t value2) {
  FrameProcessorWalk walk;
  if (notify_screen_ && owner_ != nullptr && owner_->screen_ != nullptr) {
    owner_->screen_->OnNotify(id_, event, value1, value2, param_);
  }
  // The screen's handler may have taken the layer away (owner_ is then
  // cleared).
  if (notify_layer_ && owner_ != nullptr) owner_->OnNotify(id_, event, value1, value2, param_);
}

// The clock stops with the first flag set and runs again with the last one cleared. Paused at
// 1000, suspended at 1200, unpaused at 1500 and resumed at 1800, the last call answers 800 and the
// others 0.
int CSMFrameProcessor::SetHeld(bool& flag, bool value, bool other, int& pause_start,
                               bool& clock_running) const {
  if (flag == value) return 0;
  flag = value;
  if (!value) RedrawNeeded = 1;
  const bool held = flag || other;
  if (just_started_) return 0;
  if (!clock_running && held) {
    pause_start = GameTimeNow();
    clock_running = true;
  } else if (clock_running && !held) {
    clock_running = false;
    return GameTimeNow() - pause_start;
  }
  return 0;
}

CSMScreenManager* CSMFrameProcessor::Manager() const {
  return owner_ != nullptr && owner_->manager_ != nullptr ? owner_->manager_ : ScreenManager;
}

ImageInfo CSMFrameProcessor::ImageSizeOf(int image_id) const {
  if (owner_ != nullptr) return owner_->GetImageInfo(image_id);
  CSMScreenManager* manager = Manager();
  return manager != nullptr ? manager->GetImageInfo(image_id) : ::ImageInfo{};
}

CSMFrameProcessor::SheetGrid CSMFrameProcessor::CutSheet(int image_id, int cells, int columns) const {
  SheetGrid grid{columns, 0, 0, 0};
  if (columns > 0) {
    // Rounds up, so that a part-filled last row counts: 10 cells in 4 columns take 13 / 4 = 3
    // rows.
    grid.rows = (cells + columns - 1) / columns;
  } else {
    grid.columns = cells;
    grid.rows = 1;
  }
  const ::ImageInfo info = ImageSizeOf(image_id);
  // Takes the gaps between cells off before dividing: a width of 254 in 4 columns gives (254 - 8 +
  // 2) / 4 = 62.
  grid.cell_width = (info.width - 2 * grid.columns + 2) / grid.columns;
  grid.cell_height = (info.height - 2 * grid.rows + 2) / grid.rows;
  CSMScreenManager* manager = Manager();
  if (manager != nullptr && manager->Renderer != nullptr &&
      manager->Renderer->GetImage(image_id) != nullptr) {
    manager->PadSpriteSheet(image_id, grid.columns, grid.rows);
  }
  return grid;
}

int CSMFrameProcessor::GameTimeNow() const {
  const CSMScreenManager* manager = Manager();
  return manager != nullptr ? manager->GameTime : 0;
}
