/*
 * Runs a screen's top-level layers, its text-entry focus and its button commands. Starting,
 * drawing and enabling go through layers_ in order, and dimming is painted over the finished
 * layers. focus_chain_ and focus_index_ are kept in step by the methods that add, remove or move
 * focus, with -1 for no focused entry. A command is offered to the screen's own hook first and to
 * the registered listeners after it. The free functions at the end pass requests on to the global
 * ScreenManager when there is one.
 */
#include "ui/layers/screen.h"

#include <algorithm>

#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/widgets/text_entry.h"

CSMScreen::CSMScreen() = default;

// Done in the body, while the focus chain and the listener list still exist for layers that use
// them as they go.
CSMScreen::~CSMScreen() { DeleteLayers(); }

void CSMScreen::OnNotify(int, int, int, intptr_t, int) {}
void CSMScreen::OnAppActivate(bool) {}
bool CSMScreen::OnCommand(int) { return false; }
bool CSMScreen::OnDoubleClickCommand(int) { return false; }
void CSMScreen::OnReturnKey() {}

void CSMScreen::DeleteLayers() {
  std::vector<CSMLayer*> layers;
  // Emptied before the first Release, so code that walks layers_ during the teardown finds none of
  // the layers being deleted.
  layers.swap(layers_);
  for (CSMLayer* layer : layers) {
    layer->Release();
    delete layer;
  }
  focus_chain_.clear();
  focus_index_ = -1;
}

void CSMScreen::AddCommandListener(CSMLayer* layer) { command_listeners_.AddHead(layer); }

void CSMScreen::RemoveCommandListener(CSMLayer* layer) { command_listeners_.Remove(layer); }

void CSMScreen::StartLayers(int time) {
  // By index, with the size read each round: a layer that Start adds to layers_ is started too,
  // and the growth breaks no iterator.
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i]->Start(time);
}

void CSMScreen::Draw() {
  if (!shown_) return;
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i]->Draw();
  if (active_ || !dim_when_inactive_) return;
  RECT bounds;
  GetLayersBounds(bounds);
  if (bounds.Empty() || manager_ == nullptr || manager_->Device() == nullptr) return;
  manager_->Device()->FadeScreenRect(bounds, 0, dim_level_);
}

void CSMScreen::GetLayersBounds(RECT& out) const {
  out = RECT{};
  for (const CSMLayer* layer : layers_) layer->GetTreeBounds(out);
}

void CSMScreen::SetLayersEnabled(bool enabled) {
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i]->SetParentEnabled(enabled);
}

void CSMScreen::NotifyAppActivate(bool active) {
  if (focus_index_ >= 0 && focus_index_ < static_cast<int>(focus_chain_.size())) {
    CSMTextEntryLayer* entry = focus_chain_[focus_index_];
    if (entry->enabled_ && entry->parent_enabled_) {
      if (active) {
        entry->GainFocus();
      } else {
        entry->LoseFocus();
        RedrawNeeded = 1;
      }
    }
  }
  OnAppActivate(active);
}

void CSMScreen::MoveFocus(int step) {
  int count = static_cast<int>(focus_chain_.size());
  if (!active_ || count < 2) return;
  if (focus_index_ >= 0 && focus_index_ < count) {
    focus_chain_[focus_index_]->LoseFocus();
    // The added count brings a negative remainder back into range: from 0 with step -1 in a chain
    // of 3, (-1 + 3) % 3 gives 2.
    focus_index_ = ((focus_index_ + step) % count + count) % count;
  } else {
    // No entry has the focus (the focused one went): the first or the last.
    focus_index_ = step > 0 ? 0 : count - 1;
  }
  focus_chain_[focus_index_]->GainFocus();
}

void CSMScreen::FocusNextTextEntry() { MoveFocus(1); }

void CSMScreen::FocusPreviousTextEntry() { MoveFocus(-1); }

void CSMScreen::SetFocusedTextEntry(CSMTextEntryLayer* entry) {
  if (!active_) return;
  auto it = std::find(focus_chain_.begin(), focus_chain_.end(), entry);
  if (it == focus_chain_.end()) return;
  if (focus_index_ >= 0 && focus_index_ < static_cast<int>(focus_chain_.size())) {
    focus_chain_[focus_index_]->LoseFocus();
  }
  focus_index_ = static_cast<int>(it - focus_chain_.begin());
  entry->GainFocus();
}

void CSMScreen::AddTextEntry(CSMTextEntryLayer* entry) {
  focus_chain_.push_back(entry);
  // The index is also -1 after the focused entry was removed, so the next one added takes the
  // focus, not only the very first.
  if (focus_index_ == -1) {
    focus_index_ = static_cast<int>(focus_chain_.size()) - 1;
    entry->GainFocus();
  }
}

void CSMScreen::RemoveTextEntry(CSMTextEntryLayer* entry) {
  auto it = std::find(focus_chain_.begin(), focus_chain_.end(), entry);
  if (it == focus_chain_.end()) return;
  const int index = static_cast<int>(it - focus_chain_.begin());
  focus_chain_.erase(it);
  if (index == focus_index_) {
    focus_index_ = -1;
  } else if (index < focus_index_) {
    // The focused entry moved down one place: with the focus at 2, removing entry 0 makes it 1.
    --focus_index_;
  }
}

bool CSMScreen::PropagateCommand(int command_id) {
  if (OnCommand(command_id)) return true;
  // Listeners that have not started are passed over, and so are hidden or disabled ones unless
  // active_only_when_shown_ is false for them.
  return command_listeners_.Walk([&](CSMLayer* layer) {
    return layer->started_ && (layer->IsShownAndEnabled() || !layer->active_only_when_shown_) &&
           layer->OnCommand(command_id);
  });
}

bool CSMScreen::PropagateDoubleClickCommand(int command_id) {
  if (OnDoubleClickCommand(command_id)) return true;
  return command_listeners_.Walk([&](CSMLayer* layer) {
    return layer->started_ && (layer->IsShownAndEnabled() || !layer->active_only_when_shown_) &&
           layer->OnDoubleClickCommand(command_id);
  });
}

// ---- Free operations --------------------------------------------------------

CSMScreen* CloseTopScreen() {
  if (ScreenManager == nullptr) return nullptr;
  return AsScreen(ScreenManager->CloseTopScreen());
}

bool LoadLogoImage(const char* file_name) {
  if (ScreenManager == nullptr || file_name == nullptr) return false;
  // No separator is added below, so AppFolder has to end with one; a single leading backslash is
  // skipped to avoid doubling it.
  if (file_name[0] == '\\') ++file_name;
  CSMString path = AppFolder;
  path += file_name;
  return ScreenManager->LoadImageFile(path, 327);
}

void SetEffectsVolume(int volume) {
  if (ScreenManager != nullptr) {
    ScreenManager->SetSoundVolume(volume);
  } else {
    SoundsVolume = volume;
  }
}

void FadeOutMusic() {
  if (MusicOn && ScreenManager != nullptr) ScreenManager->FadeOutMusic();
}
