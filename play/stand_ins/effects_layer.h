// Stand-in for the effects layer of a play screen, until the real one
// (conversations, hint effects, text popups) takes its place: the calls the
// play layer makes of it, with the find shown as a picture that swells and
// fades and its sound; no conversation ever runs.
#pragma once

#include <cstdint>

#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CGameZandricLayer;

class CGameEffectsLayer : public CSMLayer {
 public:
  // The scene form, owned by the play layer's screen.
  explicit CGameEffectsLayer(CGameZandricLayer* owner);

  // After the screen attached it.
  void BindToOwner() {}

  // ---- Conversations (none run here) -----------------------------------------
  bool IsLineShowing() const { return false; }
  // 0..255: how far the face panel has risen.
  int FacePanelProgress() const { return 0; }
  bool IsConversationPaused() const { return false; }
  bool LineLetsClicksThrough() const { return false; }
  bool IsConversationFinished() const { return false; }
  // False when the conversation has just ended.
  bool AdvanceConversation(int, bool) { return false; }

  // ---- Effects -----------------------------------------------------------------
  // The picture of a found object swells and fades where it lay.
  void ShowFoundEffect(int x, int y, int image_id);
  // A hint on an object, with particles at (px, py).
  void ShowHintPulse(int, int, int, int, int) {}
  void FizzleAt(int, int) {}
  // The hint gnome asleep while the gauge recharges, and its end.
  void ShowSleeping(int, int, bool) {}
  void EndSleeping() {}
  void GlintAt(int, int) {}
  void ShowTextPopup(const CSMString&) {}
  void HideTextPopup() {}

  CGameZandricLayer* owner_ = nullptr;
};
