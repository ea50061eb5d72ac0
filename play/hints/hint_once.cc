/*
 * Gates a hint dialog on a bit of the current player's data, then pushes it and, if asked, sets
 * its animation pulsing. The bit is set before the dialog is built, so a later request for the
 * same hint gets null. The pulse comes last because the dialog has no layer until its layers are
 * created.
 */
#include "play/hints/hint_once.h"

#include <iterator>

#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "play/hints/hint_dlg.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_effect.h"

namespace {

// The pulse of a dialog's "ANI_HINT": from half size up and down again,
// repeating from the second key frame.
AnimationKeyFrame PulseFrame(float scale, int duration) {
  AnimationKeyFrame frame;
  frame.scale_x = frame.scale_y = scale;
  frame.duration = duration;
  return frame;
}
const AnimationKeyFrame kHintPulse[] = {PulseFrame(0.5f, 0), PulseFrame(0.75f, 400), PulseFrame(0.45f, 600),
                                        PulseFrame(0.5f, 200)};

void StartPulse(CSMLayer* layer) {
  if (layer == nullptr) return;
  CSMFrameProcessor* found = layer->FindFrameProcessor(rid::ANI_HINT);
  // The kind is checked before the cast, so a processor of another kind under this id is left
  // alone.
  auto* pulse = found != nullptr && found->kind_ == kProcessorAnimationEffect ? static_cast<CSMAnimationEffect*>(found)
                                                                              : nullptr;
  if (pulse == nullptr) return;
  pulse->SetKeyFrames(kHintPulse, static_cast<int>(std::size(kHintPulse)), true, false);
  pulse->loop_ = true;
  pulse->Start();
}

}  // namespace

CHintDlg* ShowHintOnce(const HintAsker& asker, uint32_t hint_bit, const char* dialog_file,
                       CSMLayer* click_through_owner, bool pulse, int return_code) {
  // With a mask of several bits, one bit already set is enough to hold the hint back.
  if (asker.visit_ending || (CurrentUser.ShownHintBits & hint_bit) != 0) return nullptr;
  // Tested before the bit is set, so a hint that cannot be shown is not used up.
  if (ScreenManager == nullptr) return nullptr;
  CurrentUser.ShownHintBits |= hint_bit;
  if (asker.hint_shown != nullptr) *asker.hint_shown = true;
  auto* dialog = click_through_owner != nullptr ? new CHintDlg(dialog_file, click_through_owner, true, return_code)
                                                : new CHintDlg(dialog_file, asker.layer, false, return_code);
  ScreenManager->PushScreen(dialog, false, true);
  if (pulse) StartPulse(dialog->dialog_layer_);
  return dialog;
}
